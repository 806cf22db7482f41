"""Every text of the sources that is marked for translation is in each
translation file, translated (not unfinished, with the same %1, %2 ... as the
English), and no translation is left of a text the sources no longer have;
the desktop entry and the AppStream metadata carry each language too.

  check_translations.py LUPDATE SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LANGUAGES = ("de", "es")


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.find("name").text
        for message in context.iter("message"):
            source = message.find("source").text
            found[(name, source)] = message.find("translation")
    return found


def places(text):
    return sorted(re.findall(r"%\d", text or ""))


def main():
    lupdate, root = sys.argv[1], sys.argv[2]
    options = open(os.path.join(root, "translations", "lupdate-options")).read().split()
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, "sources_de.ts")
        subprocess.run([lupdate, *options, os.path.join(root, "src"), "-ts", fresh],
                       check=True, stdout=subprocess.DEVNULL)
        sources = messages(fresh)
    if len(sources) < 100:
        problems.append(f"only {len(sources)} texts found in the sources")
    for language in LANGUAGES:
        path = os.path.join(root, "translations", f"cantalo_{language}.ts")
        kept = messages(path)
        for key in sources:
            translation = kept.get(key)
            where = f"{language}: {key[0]}: {key[1]!r}"
            if translation is None:
                problems.append(f"{where} is not in {path}")
            elif translation.get("type") or not (translation.text or "").strip():
                problems.append(f"{where} is not translated")
            elif places(translation.text) != places(key[1]):
                problems.append(f"{where} has other placeholders: {translation.text!r}")
        for key in kept:
            if key not in sources:
                problems.append(f"{language}: {key} is no longer in the sources")
        desktop = open(os.path.join(root, "resources", "desktop",
                                    "org.cantalo.Cantalo.desktop")).read()
        for key in ("GenericName", "Comment", "Keywords"):
            if f"\n{key}[{language}]=" not in desktop:
                problems.append(f"the desktop entry has no {key}[{language}]")
        metainfo = ET.parse(os.path.join(root, "resources", "desktop",
                                         "org.cantalo.Cantalo.metainfo.xml"))
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        for tag in ("summary",):
            if not any(e.get(lang) == language for e in metainfo.getroot().iter(tag)):
                problems.append(f"the AppStream metadata has no {tag} in {language}")
    for problem in problems:
        print(problem)
    print(f"{len(sources)} texts, {len(LANGUAGES)} languages, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
