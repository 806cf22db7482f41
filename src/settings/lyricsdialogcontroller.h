#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "platform/textencoding.h"
#include "settings/lyricssettings.h"

#include <string>
#include <vector>

namespace cantalo {

// What the "Lyrics" dialog shows of the song selected in the browser: the
// first of its lyrics as they stand in the file, and the encoding Automatic
// finds for it. Empty text when no song is selected or it has no lyrics.
struct LyricsSample {
  std::string text;
  TextEncoding automatic = TextEncoding::Windows1252;
};

// The encodings the dialog lists, in its order: Automatic first, then the
// others as the setting names them.
std::vector<TextEncoding> LyricsDialogEncodings();

// The "Lyrics" dialog's decisions, on a working copy of section "Lyrics":
// loaded from the store as it opens (a stored text that does not convert
// gives its default), written back on OK. Plain C++: the dialog shows the
// working copy and forwards its controls here.
class LyricsDialogController {
public:
  LyricsDialogController(SettingsBacking &store, MessageBox &messages);

  LyricsSettings &Working() { return working_; }
  const LyricsSettings &Working() const { return working_; }

  // OK: the working copy goes to section "Lyrics". A write that fails is
  // shown with its reason and gives false: the dialog stays open.
  bool Accept();

private:
  SettingsBacking &store_;
  MessageBox &messages_;
  LyricsSettings working_;
};

} // namespace cantalo
