// The "Sound" dialog and the options dialog's "Sound..." button: the
// controls' values stored in section "Sound", and a SoundFont the
// synthesizer cannot load refused.
#include "settings/ui/sounddialog.h"
#include "support/accessiblenames.h"

#include "form2fixture.h"
#include "settings/answeringdialogs.h"
#include "settings/soundsettings.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"
#include "ui/formlayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <string>
#include <vector>

namespace cantalo::testing {
namespace {

// Runs the real dialog with all its surroundings replaced: settings in memory, messages recorded,
// file choices answered from a prepared list, and a SoundFont check that notes each path it is
// asked about. Neither a synthesizer nor real font files are needed.
class SoundDialogTest : public ::testing::Test {
protected:
  // A widget can be neither copied nor moved, so the dialog has to be returned straight from this
  // expression, which builds it in the caller's variable. The check captures the fixture, so a
  // dialog from here must not outlive the test.
  SoundDialog Open() {
    return SoundDialog(store, messages, dialogs, [this](const std::string &p) {
      checked.push_back(p);
      // Judged by the ending alone: "/fonts/choir.sf2" would pass and "/home/user/notes.txt" is
      // refused, whether or not such files exist.
      return p.ends_with(".sf2");
    });
  }

  // Uses a message box of its own, so a message raised while loading does not mix with those the
  // tests count in `messages`.
  SoundSettings Stored() {
    RecordingMessageBox quiet;
    return LoadSoundSettings(store, quiet);
  }

  template <typename T> static T *Control(QWidget &dialog, const char *name) {
    T *control = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  MemorySettingsBacking store;
  RecordingMessageBox messages;
  AnsweringDialogs dialogs;
  std::vector<std::string> checked;
};

// What a screen reader reads of the dialog: every control has a name (the
// form's captions name theirs).
TEST_F(SoundDialogTest, AccessibleNamesOnEveryControl) {
  SoundDialog dialog = Open();
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the names of the controls at fault.
  EXPECT_EQ(ControlsWithoutAccessibleName(dialog), std::vector<std::string>{});
}

TEST_F(SoundDialogTest, OpensOnTheDefaultsAndOkStoresTheControls) {
  // Built directly because any font will do here; `checked` stays untouched.
  SoundDialog dialog(store, messages, dialogs,
                     [](const std::string &) { return true; });
  EXPECT_EQ(dialog.windowTitle(), "Sound");
  EXPECT_EQ(Control<QLineEdit>(dialog, "SoundFont")->text(), "");
  EXPECT_EQ(Control<QComboBox>(dialog, "Output")->currentIndex(), 0);
  EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, "Gain")->value(), 0.2);
  EXPECT_TRUE(Control<QCheckBox>(dialog, "Reverb")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(dialog, "Chorus")->isChecked());
  EXPECT_EQ(Control<QSpinBox>(dialog, "LyricOffset")->value(), 0);

  // The answer must be waiting before the click, since the button asks for a file at once.
  dialogs.files.push_back("/fonts/choir.sf2");
  Control<QPushButton>(dialog, "Browse")->click();
  Control<QComboBox>(dialog, "Output")->setCurrentIndex(1);
  Control<QDoubleSpinBox>(dialog, "Gain")->setValue(1.5);
  Control<QCheckBox>(dialog, "Reverb")->setChecked(false);
  Control<QSpinBox>(dialog, "LyricOffset")->setValue(-120);
  dialog.accept();

  // Only the changed fields are set. The rest keep their defaults, so comparing the whole struct
  // also shows that chorus, MIDI and input settings come back unaltered. The gain 1.5 is exact in
  // binary, so plain equality holds.
  SoundSettings expected;
  expected.soundFont = "/fonts/choir.sf2";
  expected.output = SoundOutputChoice::Silent;
  expected.gain = 1.5f;
  expected.reverb = false;
  expected.lyricOffset = -120;
  EXPECT_EQ(Stored(), expected);
  EXPECT_TRUE(messages.messages.empty());
}

// The outputs list the MIDI ports found after the synthesizer's own; the
// port chosen is kept by its name with the reset, and a stored port that is
// not there now is still offered, so opening and OK loses nothing.
TEST_F(SoundDialogTest, MidiOutListsThePortsFoundAndKeepsTheOneChosenByName) {
  SoundDialog dialog = Open();
  dialog.SetMidiPorts(
      {"MIDI (JACK): synth:in", "MIDI (ALSA): Keys:Keys MIDI 1 24:0"});
  auto *output = Control<QComboBox>(dialog, "Output");
  // The two fixed outputs, System at 0 and Silent at 1, come first, so the two ports found take 2
  // and 3.
  ASSERT_EQ(output->count(), 4);
  EXPECT_EQ(output->itemText(3), "MIDI (ALSA): Keys:Keys MIDI 1 24:0");
  output->setCurrentIndex(3);
  Control<QComboBox>(dialog, "MidiReset")->setCurrentText("GS");
  dialog.accept();
  EXPECT_EQ(Stored().output, SoundOutputChoice::Midi);
  EXPECT_EQ(Stored().midiPort, "MIDI (ALSA): Keys:Keys MIDI 1 24:0");
  EXPECT_EQ(Stored().midiReset, "GS");

  SoundDialog again = Open();
  again.SetMidiPorts({"MIDI (JACK): synth:in"}); // the keyboard is off now
  auto *outputs = Control<QComboBox>(again, "Output");
  // Again four: the two fixed outputs, the one port found now, and the stored port added although
  // it was not found.
  EXPECT_EQ(outputs->count(), 4);
  EXPECT_EQ(outputs->currentText(), "MIDI (ALSA): Keys:Keys MIDI 1 24:0");
  EXPECT_EQ(Control<QComboBox>(again, "MidiReset")->currentText(), "GS");
  // Choosing a fixed output must win over the port still stored from before.
  outputs->setCurrentIndex(0);
  again.accept();
  EXPECT_EQ(Stored().output, SoundOutputChoice::System);
}

// "Input": None by default; the server's sources listed as the dialog
// opens, the one chosen stored; a stored source the server no longer has is
// kept and shown as not connected.
TEST_F(SoundDialogTest, ScoreInputListsTheSourcesAndStoresTheOneChosen) {
  // The second source has no description, so the list has to fall back to its name.
  const std::vector<InputSource> sources = {
      {"alsa_input.usb", "USB microphone"}, {"alsa_input.pci", ""}};
  {
    SoundDialog dialog = Open();
    auto *input = Control<QComboBox>(dialog, "Input");
    // Until the sources are supplied the list holds None alone.
    EXPECT_EQ(input->count(), 1);
    EXPECT_EQ(input->currentText(), "None");
    int asked = 0;
    dialog.SetInputSources([&] {
      ++asked;
      return sources;
    });
    // Checked right after the call: the sources are fetched once, while they are being set, not
    // later when the list is opened.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(input->count(), 3);
    EXPECT_EQ(input->currentText(), "None");
    EXPECT_EQ(input->itemText(1), "USB microphone");
    EXPECT_EQ(input->itemText(2), "alsa_input.pci");
    input->setCurrentIndex(1);
    dialog.accept();
  }
  // The source's name is stored, not the "USB microphone" shown to the user.
  EXPECT_EQ(Stored().input, "alsa_input.usb");
  {
    SoundDialog dialog = Open();
    dialog.SetInputSources([] { return std::vector<InputSource>{}; });
    auto *input = Control<QComboBox>(dialog, "Input");
    // None and the stored source, which is listed though the server returned nothing.
    ASSERT_EQ(input->count(), 2);
    EXPECT_EQ(input->currentText(), "alsa_input.usb (not connected)");
    dialog.accept();
  }
  // "(not connected)" belongs to the display only; OK writes the plain name back.
  EXPECT_EQ(Stored().input, "alsa_input.usb");
  {
    SoundDialog dialog = Open();
    dialog.SetInputSources({});
    // Index 0 is None. Choosing it must replace the stored source, where opening and OK alone kept
    // it.
    Control<QComboBox>(dialog, "Input")->setCurrentIndex(0);
    dialog.accept();
  }
  EXPECT_EQ(Stored().input, "");
}

TEST_F(SoundDialogTest, AFileTheSynthesizerCannotLoadIsRefusedAndTheOldKept) {
  SoundSettings before;
  before.soundFont = "/fonts/old.sf2";
  ASSERT_TRUE(WriteSoundSettings(store, before).Ok());
  SoundDialog dialog = Open();
  EXPECT_EQ(Control<QLineEdit>(dialog, "SoundFont")->text(), "/fonts/old.sf2");
  dialogs.files.push_back("/home/user/notes.txt");
  Control<QPushButton>(dialog, "Browse")->click();
  // Only the newly picked file was checked: the stored font was put into the field on opening
  // without asking about it.
  EXPECT_THAT(checked, ::testing::ElementsAre("/home/user/notes.txt"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            SoundFontNotLoadedText("/home/user/notes.txt"));
  // The refused path never reaches the field, so OK below writes the old font again.
  EXPECT_EQ(Control<QLineEdit>(dialog, "SoundFont")->text(), "/fonts/old.sf2");
  dialog.accept();
  EXPECT_EQ(Stored().soundFont, "/fonts/old.sf2");
}

TEST_F(SoundDialogTest, DefaultClearsTheSoundFontAndCancelStoresNothing) {
  SoundSettings before;
  before.soundFont = "/fonts/old.sf2";
  ASSERT_TRUE(WriteSoundSettings(store, before).Ok());
  {
    SoundDialog dialog = Open();
    Control<QPushButton>(dialog, "DefaultSoundFont")->click();
    Control<QSpinBox>(dialog, "LyricOffset")->setValue(200);
    dialog.reject();
  }
  // The whole struct is compared, so the offset of 200 must be dropped along with the cleared
  // font.
  EXPECT_EQ(Stored(), before);
  SoundDialog dialog = Open();
  Control<QPushButton>(dialog, "DefaultSoundFont")->click();
  dialog.accept();
  EXPECT_EQ(Stored().soundFont, "");
}

TEST_F(SoundDialogTest, ASaveThatFailsSaysWhyAndTheDialogStaysOpen) {
  SoundDialog dialog = Open();
  // Shown first, because the visibility checks below would mean nothing for a dialog that never
  // appeared.
  dialog.show();
  Control<QSpinBox>(dialog, "LyricOffset")->setValue(-120);
  store.failWrites = "No space left on device";
  dialog.accept();
  ASSERT_EQ(messages.messages.size(), 1u);
  // The reason is given to the store without a full stop; the dialog's sentence adds it.
  EXPECT_EQ(messages.messages[0],
            (RecordingMessageBox::Message{
                "The settings could not be saved: No space left on device.", "",
                MessageIcon::Exclamation}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(store.values.empty());
  // Once the store takes writes again, OK saves and closes.
  store.failWrites.reset();
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Stored().lyricOffset, -120);
}

TEST_F(Form2Test, TheSoundButtonOpensTheSoundDialog) {
  Form2 &form2 = Open();
  // Set before the button is used, so that the form has a check to hand on to the dialog it opens.
  form2.SetSoundFontCheck([](const std::string &) { return true; });
  auto *button = Control<QPushButton>("Sound");
  EXPECT_EQ(button->text(), "Sound...");
  // Top right, above the preview's caption, clear of the logo.
  EXPECT_GE(button->geometry().left(), TwipsToPixels(5715, 96));
  EXPECT_LE(button->geometry().bottom(), TwipsToPixels(1320, 96));
  bool seen = false;
  // Queued before the click, as click() returns only after the modal dialog closes. The callback
  // runs inside the dialog's event loop and has to close it.
  QTimer::singleShot(0, &form2, [&] {
    auto *dialog = form2.findChild<SoundDialog *>("Sound");
    ASSERT_NE(dialog, nullptr);
    seen = dialog->isVisible() && dialog->isModal();
    dialog->findChild<QSpinBox *>("LyricOffset")->setValue(250);
    dialog->accept();
  });
  button->click();
  EXPECT_TRUE(seen);
  // Read through a new backing, so the value must have reached the file, where it is kept as text.
  EXPECT_EQ(QtSettingsBacking(directory.path())
                .Value(kAppName, "Sound", "LyricOffset"),
            "250");
}

} // namespace
} // namespace cantalo::testing
