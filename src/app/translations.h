#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace cantalo {

// The program's texts in a language of the desktop's: its own German and
// Spanish translations (built into the program from translations/*.ts) and
// the toolkit's own for its dialogs, installed on the application while
// this lives. A language without a translation keeps the texts in English,
// as written.
class Translations {
public:
  explicit Translations(const QLocale &locale);
  ~Translations();
  Translations(const Translations &) = delete;
  Translations &operator=(const Translations &) = delete;

  // Whether the program's own translation for the language was found.
  bool Loaded() const { return loaded_; }

private:
  std::vector<std::unique_ptr<QTranslator>> installed_;
  bool loaded_ = false;
};

// `text` of `context` in `locale`'s language, from the program's own
// translation alone; usable before the application is made (the command
// line's help). The text itself when there is none.
QString TranslatedText(const QLocale &locale, const char *context,
                       const char *text);

} // namespace cantalo
