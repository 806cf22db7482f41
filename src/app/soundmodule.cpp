/*
 * Finds the sound module on disk, loads it on the first request and keeps the result, good or bad.
 * Only an absent file moves the search to the next place; one that fails to load or match ends it.
 */
#include "app/soundmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <utility>

namespace cantalo {

namespace {

constexpr const char *kModuleFile = "cantalo_sound.so";

} // namespace

std::vector<QString> SoundModulePlaces(const QString &programFolder) {
  const QDir folder(programFolder);
  // An absolute module directory passes through filePath() unchanged; a relative one is taken from
  // the program's folder.
  return {folder.filePath(QString::fromLatin1(kModuleFile)),
          QDir::cleanPath(
              folder.filePath(QStringLiteral(CANTALO_SOUND_MODULE_DIR "/") +
                              QString::fromLatin1(kModuleFile)))};
}

SoundModule::SoundModule(std::vector<QString> places)
    : places_(std::move(places)) {}

const SoundParts *SoundModule::Parts() {
  // Marked before the attempt, so after a failure later calls return null and the first error text
  // stays.
  if (std::exchange(tried_, true)) {
    return parts_;
  }
  QStringList looked;
  for (const QString &place : places_) {
    if (!QFileInfo::exists(place)) {
      looked << place;
      continue;
    }
    // Kept loaded for the run: the parts it made live until the end.
    QLibrary module(place);
    // resolve() loads the library itself, so null means a failed load or a missing symbol.
    const auto entry =
        reinterpret_cast<SoundPartsEntry>(module.resolve(kSoundPartsEntry));
    if (entry == nullptr) {
      error_ = module.errorString().toStdString();
      return nullptr;
    }
    const SoundParts *parts = entry();
    if (parts == nullptr || parts->version != kSoundPartsVersion) {
      error_ = place.toStdString() + ": made by another build of the program";
      return nullptr;
    }
    parts_ = parts;
    return parts_;
  }
  error_ = kModuleFile + std::string(" is in none of ") +
           looked.join(QStringLiteral(", ")).toStdString();
  return nullptr;
}

} // namespace cantalo
