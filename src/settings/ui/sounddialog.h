#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "settings/commondialogs.h"
#include "settings/sounddialogcontroller.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace cantalo {

// The "Sound" dialog, opened from the options dialog: the SoundFont, the
// output, the gain, reverb and chorus, and the lyric offset of section
// "Sound". OK stores them; the next opening of the player uses them. Its
// decisions are its controller's.
class SoundDialog final : public QDialog {
  Q_OBJECT

public:
  SoundDialog(SettingsBacking &store, MessageBox &messages,
              CommonDialogs &dialogs, SoundFontCheck check,
              QWidget *parent = nullptr);

  // OK: the controls' values are stored.
  void accept() override;

  const SoundSettings &Working() const { return controller_.Working(); }

  // Shows which output the player plays through (empty: not known until a
  // song has been opened).
  void SetOutputInUse(const std::string &text);
  // Lists the sound server's sources in "Input" (asked once, now), the
  // stored one selected.
  void SetInputSources(const InputSourceList &list);

  // The MIDI ports found now, by name, offered after the synthesizer's
  // outputs; the stored port is offered too when it is not among them.
  void SetMidiPorts(const std::vector<std::string> &ports);

  // Shows `milliseconds` as the lyric offset (the offset of the output in
  // use, when it has one of its own).
  void SetLyricOffset(std::int16_t milliseconds);
  // Called with the working copy each time the gain, an effect or the
  // lyric offset changes, so that a song playing follows them at once.
  void SetPreview(std::function<void(const SoundSettings &)> preview);

private:
  void BuildControls();
  void ShowWorking();
  void TakeControls();
  void ShowInputs(const std::vector<InputSource> &sources);

  SoundDialogController controller_;
  QLineEdit *soundFont_ = nullptr;
  QPushButton *browse_ = nullptr;
  QPushButton *defaultSoundFont_ = nullptr;
  QComboBox *output_ = nullptr;
  QComboBox *midiReset_ = nullptr;
  QLabel *inUse_ = nullptr;
  QDoubleSpinBox *gain_ = nullptr;
  QCheckBox *reverb_ = nullptr;
  QCheckBox *chorus_ = nullptr;
  QSpinBox *lyricOffset_ = nullptr;
  QComboBox *input_ = nullptr;
  std::function<void(const SoundSettings &)> preview_;
};

} // namespace cantalo
