#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace cantalo {

namespace {

// Where the build puts the program's translations, as resources.
constexpr auto kFolder = ":/translations";

// Loads the program's own translation for `locale` into `translator`.
bool LoadOwn(QTranslator &translator, const QLocale &locale) {
  return translator.load(locale, QStringLiteral("cantalo"), QStringLiteral("_"),
                         QString::fromLatin1(kFolder));
}

} // namespace

Translations::Translations(const QLocale &locale) {
  auto own = std::make_unique<QTranslator>();
  loaded_ = LoadOwn(*own, locale);
  if (!loaded_) {
    return;
  }
  // The toolkit's texts (a dialog's standard buttons) in the same
  // language, where the system has them.
  auto toolkit = std::make_unique<QTranslator>();
  if (toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installed_.push_back(std::move(toolkit));
  }
  installed_.push_back(std::move(own));
  for (const auto &translator : installed_) {
    QCoreApplication::installTranslator(translator.get());
  }
}

Translations::~Translations() {
  for (const auto &translator : installed_) {
    QCoreApplication::removeTranslator(translator.get());
  }
}

QString TranslatedText(const QLocale &locale, const char *context,
                       const char *text) {
  QTranslator own;
  if (LoadOwn(own, locale)) {
    if (const QString translated = own.translate(context, text);
        !translated.isEmpty()) {
      return translated;
    }
  }
  return QString::fromUtf8(text);
}

} // namespace cantalo
