/*
 * Edits the sound settings in a form laid over the controller's working copy. ShowWorking fills
 * the controls from that copy and TakeControls writes them back, which must happen before the
 * controller stores the settings or the preview receives them. The SoundFont is the exception: its
 * field is read-only and changes only by way of the controller. MIDI ports, input sources, the
 * output in use and the preview are supplied through setters after construction.
 */
#include "settings/ui/sounddialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace cantalo {

SoundDialog::SoundDialog(SettingsBacking &store, MessageBox &messages,
                         CommonDialogs &dialogs, SoundFontCheck check,
                         QWidget *parent)
    : QDialog(parent), controller_(store, messages, dialogs, std::move(check)) {
  BuildControls();
  ShowWorking();
}

void SoundDialog::BuildControls() {
  setObjectName("Sound");
  setWindowTitle(tr("Sound"));

  soundFont_ = new QLineEdit(this);
  soundFont_->setObjectName("SoundFont");
  soundFont_->setAccessibleName(tr("SoundFont"));
  soundFont_->setReadOnly(true);
  soundFont_->setPlaceholderText(tr("The installed General MIDI SoundFont"));
  soundFont_->setMinimumWidth(260);
  browse_ = new QPushButton(tr("Browse..."), this);
  browse_->setObjectName("Browse");
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
  // this one instead of OK.
  browse_->setAutoDefault(false);
  defaultSoundFont_ = new QPushButton(tr("Default"), this);
  defaultSoundFont_->setObjectName("DefaultSoundFont");
  defaultSoundFont_->setAutoDefault(false);
  auto *soundFontRow = new QHBoxLayout;
  soundFontRow->addWidget(soundFont_, 1);
  soundFontRow->addWidget(browse_);
  soundFontRow->addWidget(defaultSoundFont_);

  output_ = new QComboBox(this);
  output_->setObjectName("Output");
  // These two positions are fixed: 0 is the system output, 1 is silence, and MIDI ports follow
  // from 2. SetMidiPorts, ShowWorking and TakeControls rely on these numbers, so a new fixed entry
  // means changing all three.
  output_->addItem(tr("System sound server"));
  output_->addItem(tr("Silent"));

  midiReset_ = new QComboBox(this);
  midiReset_->setObjectName("MidiReset");
  for (const char *reset : {"GM", "GS", "XG"}) {
    midiReset_->addItem(QString::fromLatin1(reset));
  }
  midiReset_->setToolTip(
      tr("The reset an external instrument gets when a song opens"));

  inUse_ = new QLabel(this);
  inUse_->setObjectName("OutputInUse");
  inUse_->setWordWrap(true);
  SetOutputInUse({});

  gain_ = new QDoubleSpinBox(this);
  gain_->setObjectName("Gain");
  // The spin box clamps and rounds what it is given, and TakeControls reads the result back: a
  // working gain of 0.333 shows as 0.33 and becomes 0.33 once the controls are taken.
  gain_->setRange(0, 10);
  gain_->setDecimals(2);
  gain_->setSingleStep(0.05);

  reverb_ = new QCheckBox(tr("Reverb"), this);
  reverb_->setObjectName("Reverb");
  chorus_ = new QCheckBox(tr("Chorus"), this);
  chorus_->setObjectName("Chorus");
  auto *effects = new QHBoxLayout;
  effects->addWidget(reverb_);
  effects->addWidget(chorus_);
  effects->addStretch(1);

  lyricOffset_ = new QSpinBox(this);
  lyricOffset_->setObjectName("LyricOffset");
  // These limits also keep the value within 16 bits, so the cast in TakeControls loses nothing.
  lyricOffset_->setRange(-500, 500);
  lyricOffset_->setSingleStep(10);
  lyricOffset_->setSuffix(QStringLiteral(" ms"));
  lyricOffset_->setToolTip(tr(
      "Positive shows the lyrics earlier against the sound, negative later"));

  input_ = new QComboBox(this);
  input_->setObjectName("Input");
  input_->setToolTip(
      tr("The microphone the singer is heard through, to be scored"));

  auto *form = new QFormLayout;
  form->addRow(tr("SoundFont"), soundFontRow);
  form->addRow(tr("Output"), output_);
  form->addRow(tr("MIDI reset"), midiReset_);
  form->addRow(tr("In use"), inUse_);
  form->addRow(tr("Gain"), gain_);
  form->addRow(tr("Effects"), effects);
  form->addRow(tr("Lyric offset"), lyricOffset_);
  form->addRow(tr("Input"), input_);

  auto *buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Buttons");
  connect(buttons, &QDialogButtonBox::accepted, this, &SoundDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SoundDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(browse_, &QPushButton::clicked, this, [this] {
    // ShowWorking below refills the controls from the working copy, so edits must be taken first;
    // otherwise choosing a SoundFont would put back the old gain, for instance.
    TakeControls();
    if (controller_.Browse()) {
      ShowWorking();
    }
  });
  connect(defaultSoundFont_, &QPushButton::clicked, this, [this] {
    // Only the SoundFont field is touched, so edits in the other controls survive without being
    // taken first. The cleared field shows its placeholder.
    controller_.UseDefaultSoundFont();
    soundFont_->clear();
  });
}

// Sets the working copy as well as the control, because a later ShowWorking, such as the one in
// SetMidiPorts, would otherwise bring the former offset back.
void SoundDialog::SetLyricOffset(std::int16_t milliseconds) {
  controller_.Working().lyricOffset = milliseconds;
  lyricOffset_->setValue(milliseconds);
}

void SoundDialog::SetPreview(
    std::function<void(const SoundSettings &)> preview) {
  preview_ = std::move(preview);
  const auto changed = [this] {
    if (preview_) {
      TakeControls();
      preview_(controller_.Working());
    }
  };
  // Setting a value from code emits these signals too when it changes the value. Connecting here,
  // after the constructor has filled the controls, keeps that first fill from being previewed.
  connect(gain_, &QDoubleSpinBox::valueChanged, this, changed);
  connect(reverb_, &QCheckBox::toggled, this, changed);
  connect(chorus_, &QCheckBox::toggled, this, changed);
  connect(lyricOffset_, &QSpinBox::valueChanged, this, changed);
}

void SoundDialog::SetOutputInUse(const std::string &text) {
  inUse_->setText(text.empty() ? tr("Known once a song has been opened")
                               : QString::fromStdString(text));
}

void SoundDialog::SetMidiPorts(const std::vector<std::string> &ports) {
  // Drops the ports of an earlier call and keeps the two fixed entries. Each removal moves the
  // rest down, so index 2 is the next port until none is left.
  while (output_->count() > 2) {
    output_->removeItem(2);
  }
  for (const std::string &port : ports) {
    output_->addItem(QString::fromStdString(port));
  }
  const SoundSettings &sound = controller_.Working();
  // A stored port that is not present now is still listed. Without its entry ShowWorking would
  // fall back to index 0, and OK would then replace the MIDI choice with the system output.
  if (!sound.midiPort.empty() &&
      output_->findText(QString::fromStdString(sound.midiPort)) < 0) {
    output_->addItem(QString::fromStdString(sound.midiPort));
  }
  // Selects the working output again after the list has changed. It also overwrites edits not yet
  // taken from the controls, so the ports belong before the user starts editing.
  ShowWorking();
}

void SoundDialog::SetInputSources(const InputSourceList &list) {
  ShowInputs(list ? list() : std::vector<InputSource>{});
}

void SoundDialog::ShowInputs(const std::vector<InputSource> &sources) {
  // A reference into the working copy; it stays unchanged during the refill because no handler
  // here is connected to the input list's signals.
  const std::string &stored = controller_.Working().input;
  input_->clear();
  for (const InputSource &choice : InputChoices(sources, stored)) {
    // The description is what the user reads, while the name goes along as item data for
    // TakeControls. The first item added to an empty combo box becomes current, so it remains
    // selected if no name matches.
    input_->addItem(QString::fromStdString(choice.description),
                    QString::fromStdString(choice.name));
    if (choice.name == stored) {
      input_->setCurrentIndex(input_->count() - 1);
    }
  }
}

void SoundDialog::ShowWorking() {
  const SoundSettings &sound = controller_.Working();
  soundFont_->setText(QString::fromStdString(sound.soundFont));
  int output = sound.output == SoundOutputChoice::Silent ? 1 : 0;
  if (sound.output == SoundOutputChoice::Midi) {
    const int port = output_->findText(QString::fromStdString(sound.midiPort));
    // The lookup covers the fixed entries too, and gives -1 when nothing matches. A port named
    // like entry 1 would be found at 1, so results below 2 are refused and index 0 stays. In the
    // constructor no ports are listed yet, so a MIDI choice shows as index 0 until SetMidiPorts
    // runs.
    if (port >= 2) {
      output = port;
    }
  }
  output_->setCurrentIndex(output);
  midiReset_->setCurrentText(QString::fromStdString(sound.midiReset));
  gain_->setValue(static_cast<double>(sound.gain));
  reverb_->setChecked(sound.reverb);
  chorus_->setChecked(sound.chorus);
  lyricOffset_->setValue(sound.lyricOffset);
  // Fills the list only while it is empty, as in the constructor; later calls leave the listed
  // sources and the user's selection alone.
  if (input_->count() == 0) {
    ShowInputs({});
  }
}

void SoundDialog::TakeControls() {
  SoundSettings &sound = controller_.Working();
  const int output = output_->currentIndex();
  sound.output = output == 1   ? SoundOutputChoice::Silent
                 : output >= 2 ? SoundOutputChoice::Midi
                               : SoundOutputChoice::System;
  // The port name is replaced only when a port is selected, for example index 3 for the second
  // one. Switching to silence therefore keeps the earlier port name in the settings.
  if (output >= 2) {
    sound.midiPort = output_->currentText().toStdString();
  }
  sound.midiReset = midiReset_->currentText().toStdString();
  sound.gain = static_cast<float>(gain_->value());
  sound.reverb = reverb_->isChecked();
  sound.chorus = chorus_->isChecked();
  sound.lyricOffset = static_cast<std::int16_t>(lyricOffset_->value());
  // With nothing selected the data is an invalid variant, which gives an empty name.
  sound.input = input_->currentData().toString().toStdString();
}

void SoundDialog::accept() {
  TakeControls();
  if (controller_.Accept()) {
    QDialog::accept();
  }
}

} // namespace cantalo
