#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "settings/lyricsdialogcontroller.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace cantalo {

// The "Lyrics" dialog, opened from the options dialog: the encoding of the
// songs' texts, each encoding shown with the selected song's first lyrics
// read in it so that the user sees which reads right, and whether MIDI files
// with lyrics in other formats are listed and opened (section "Lyrics"). OK
// stores them, or says why it could not and stays open; Cancel stores
// nothing. Its decisions are its controller's.
class LyricsDialog final : public QDialog {
  Q_OBJECT

public:
  LyricsDialog(SettingsBacking &store, MessageBox &messages,
               const LyricsSample &sample, QWidget *parent = nullptr);

  // OK: the controls' values are stored; the dialog closes only when they
  // were.
  void accept() override;

  const LyricsSettings &Working() const { return controller_.Working(); }

private:
  void BuildControls(const LyricsSample &sample);
  void ShowWorking();
  void TakeControls();

  LyricsDialogController controller_;
  QTreeWidget *encoding_ = nullptr;
  QLabel *sampleNote_ = nullptr;
  QCheckBox *otherFormats_ = nullptr;
};

} // namespace cantalo
