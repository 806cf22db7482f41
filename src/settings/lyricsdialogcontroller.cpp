#include "settings/lyricsdialogcontroller.h"

#include "settings/settingsstore.h"

namespace cantalo {

std::vector<TextEncoding> LyricsDialogEncodings() {
  std::vector<TextEncoding> encodings = {TextEncoding::Automatic};
  for (const TextEncodingName &entry : kTextEncodingNames) {
    if (entry.encoding != TextEncoding::Automatic) {
      encodings.push_back(entry.encoding);
    }
  }
  return encodings;
}

LyricsDialogController::LyricsDialogController(SettingsBacking &store,
                                               MessageBox &messages)
    : store_(store), messages_(messages) {
  // The browser has said so once at its load when a stored text did not
  // convert; here the field keeps its default, and OK writes a good one.
  ReadLyricsSettings(store_, working_);
}

bool LyricsDialogController::Accept() {
  if (const Outcome write = WriteLyricsSettings(store_, working_);
      !write.Ok()) {
    messages_.Show(SaveFailureText(write), "", MessageIcon::Exclamation);
    return false;
  }
  return true;
}

} // namespace cantalo
