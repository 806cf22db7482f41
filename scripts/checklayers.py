#!/usr/bin/env python3
"""Checks every #include of src/, tools/ and bench/ against the layer table.

The table is the one in docs/architecture.md under "What each library may
include": a row per folder, the folders its headers may include, the folders
its sources may include besides, and whether it may use Qt. A folder may
always include itself, and what an allowed folder's headers may include.
Prints each include the table forbids, with the file, the line and the rule,
and exits 1 when there is one.

  checklayers.py [--root DIR]
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ROW = re.compile(r'^\|(.*)\|\s*$')
NAME = re.compile(r'`([^`]+)`')
SOURCES = ('.h', '.hpp', '.cpp', '.cc')


class Rule:
    def __init__(self, folder, headers, sources, qt):
        self.folder = folder      # "src/song", "tools"
        self.headers = headers    # folder names its headers may include
        self.sources = sources    # further names its sources may include
        self.qt = qt


def ReadTable(table_file):
    """The rows of the layer table, by folder."""
    text = table_file.read_text(encoding='utf-8')
    start = text.find('## What each library may include')
    if start < 0:
        sys.exit(f'{table_file}: no section "What each library may include"')
    rules = {}
    for line in text[start:].splitlines()[1:]:
        if line.startswith('## '):
            break
        row = ROW.match(line)
        if not row:
            continue
        cells = [c.strip() for c in row.group(1).split('|')]
        if len(cells) != 5 or not cells[1].startswith('`'):
            continue
        folder = NAME.findall(cells[1])[0].rstrip('/')
        rules[folder] = Rule(folder, NAME.findall(cells[2]),
                             NAME.findall(cells[3]),
                             cells[4].lower() not in ('no', ''))
    if not rules:
        sys.exit(f'{table_file}: the layer table has no rows')
    return rules


def Folder(name):
    """A name of the table as a folder of the tree: "song" is src/song."""
    if name.split('/')[0] in ('tools', 'bench', 'tests'):
        return name
    return 'src/' + name


def Owner(rules, path):
    """The table's folder that holds `path` (the deepest one)."""
    best = None
    for folder in rules:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def Allowed(rules, folder, names, seen=None):
    """The folders `names` lets `folder` include: each one named and, through
    their headers, what those may include. `*` is every folder of src/ and
    `-name` takes one away."""
    if seen is None:
        seen = set()
    allowed = {folder}
    everything = '*' in names
    if everything:
        for other in rules:
            if other.startswith('src/'):
                allowed.add(other)
    for name in names:
        if name == '*' or name.startswith('-'):
            continue
        target = Folder(name)
        allowed.add(target)
        if target in rules and target not in seen:
            seen.add(target)
            allowed |= Allowed(rules, target, rules[target].headers, seen)
    for name in names:
        if name.startswith('-'):
            allowed.discard(Folder(name[1:]))
    return allowed


def Resolve(root, including, header):
    """Where a quoted include is found, relative to `root`; None when it is
    not a file of the tree (a generated header)."""
    places = [including.parent, root / 'src']
    for top in ('tools', 'bench'):
        places += [p for p in sorted((root / top).glob('*')) if p.is_dir()]
    places += [root / 'tools', root / 'bench', root / 'tests']
    for place in places:
        candidate = place / header
        if candidate.is_file():
            return candidate.resolve().relative_to(root.resolve()).as_posix()
    return None


def Check(root, rules):
    problems = []
    for top in ('src', 'tools', 'bench'):
        for path in sorted((root / top).rglob('*')):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            owner = Owner(rules, relative)
            if owner is None:
                problems.append(f'{relative}: its folder has no row in the layer table')
                continue
            rule = rules[owner]
            header = path.suffix in ('.h', '.hpp')
            names = rule.headers if header else rule.headers + rule.sources
            allowed = Allowed(rules, owner, names)
            kind = 'headers' if header else 'sources'
            for number, line in enumerate(
                    path.read_text(encoding='utf-8', errors='replace').splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, name = match.groups()
                if bracket == '<':
                    if not rule.qt and re.match(r'Q[A-Za-z]', name):
                        problems.append(
                            f'{relative}:{number}: includes <{name}>, but {owner} '
                            f'does not use Qt (layer table)')
                    continue
                found = Resolve(root, path, name)
                if found is None:
                    continue
                target = Owner(rules, found) or found.split('/')[0]
                if target not in allowed:
                    problems.append(
                        f'{relative}:{number}: includes "{name}" of {target}, but the '
                        f'{kind} of {owner} may include only '
                        f'{", ".join(sorted(allowed - {owner})) or "themselves"} '
                        f'(layer table)')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=pathlib.Path(__file__).resolve().parent.parent,
                        type=pathlib.Path)
    parser.add_argument('--table', type=pathlib.Path)
    args = parser.parse_args()
    root = args.root
    rules = ReadTable(args.table or root / 'docs' / 'architecture.md')
    problems = Check(root, rules)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include(s) the layer table forbids')
        return 1
    print(f'every include keeps to the layer table ({len(rules)} folders)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
