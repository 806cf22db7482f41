// The options dialog's behaviour, on its controller with a fake view and
// settings in memory. The widget tests (settings/ui) check the wiring.
#include "optionsdialogfixture.h"
#include "optionsdialogtexts.h"

#include <string>
#include <utility>
#include <vector>

namespace cantalo::testing {
namespace {

TEST_F(OptionsDialogTest, LoadCentresTheDialogOnTheScreen) {
  Open();
  EXPECT_TRUE(form->centred);
}

TEST_F(OptionsDialogTest, LoadFromAFreshStoreShowsTheDefaults) {
  Open();
  // With no Path stored, the startup directory is the current one, so the expected record is built
  // from it.
  EXPECT_EQ(Options(), DefaultDisplayOptions(CurrentDirectoryText()));
  EXPECT_TRUE(Checked("Check1(0)"));
  EXPECT_FALSE(Checked("Check1(1)"));
  EXPECT_TRUE(Checked("Option1(0)"));
  EXPECT_FALSE(Checked("Option1(1)"));
  EXPECT_TRUE(Checked("Option2(0)"));
  // The default shows without a leading blank, whereas a stored count shows with one.
  EXPECT_EQ(Label2(), "1");
  EXPECT_TRUE(messages.messages.empty());
  // Opening alone saves nothing; the defaults reach the store when OK is pressed.
  EXPECT_FALSE(SettingsFileExists());
}

TEST_F(OptionsDialogTest, LoadReadsEveryKeyInItsOrderAndPathThreeTimes) {
  Open();
  // The reads are recorded in the order they happen, so this fixes the sequence as well as the set
  // of keys. An added, dropped or moved read fails here.
  EXPECT_EQ(
      store.reads,
      (std::vector<std::string>{
          "Options/FontName", "Options/FontSize", "Options/FontBold",
          "Options/FontItalic", "Options/FontColor", "Options/BackColor",
          "Options/HighColor", "Options/BallColor", "Options/Ball",
          "Options/Bitmap", "Options/FileName", "Options/Path", "Options/Path",
          "Options/Path", "Options/NumLines", "Options/VertJust",
          // The player's highlight style, for the preview, after them.
          "Player/HighlightStyle"}));
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(OptionsDialogTest, LoadShowsTheStoredValues) {
  StoreOption(settings::kFontName, "DejaVu Serif");
  StoreOption(settings::kFontSize, "9.75");
  StoreOption(settings::kFontItalic, "True");
  StoreOption(settings::kHighColor, "255");
  StoreOption(settings::kBall, "False");
  StoreOption(settings::kBitmap, "True");
  StoreOption(settings::kFileName, "/pictures/stage.bmp");
  StoreOption(settings::kNumLines, "4");
  StoreOption(settings::kVertJust, "2");
  Open();
  // Decimal4 counts ten-thousandths, so "9.75" becomes 97500. Bold was not stored and keeps its
  // default, false.
  EXPECT_EQ(Options().font,
            (SongFont{"DejaVu Serif", Decimal4{97500}, false, true}));
  EXPECT_EQ(Options().highlightColor, 255);
  EXPECT_FALSE(Options().showBall);
  EXPECT_FALSE(Checked("Check1(0)"));
  EXPECT_TRUE(Options().useBitmap);
  EXPECT_TRUE(Checked("Check1(1)"));
  EXPECT_EQ(Options().bitmapFile, "/pictures/stage.bmp");
  EXPECT_EQ(Options().numLines, 4);
  EXPECT_TRUE(Checked("Option1(1)"));
  // A count that comes from the store is shown with a blank before it.
  EXPECT_EQ(Label2(), " 4");
  EXPECT_EQ(Options().vertJust, 2);
  EXPECT_TRUE(Checked("Option2(2)"));
  EXPECT_FALSE(Checked("Option2(0)"));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(OptionsDialogTest, ASpinPressAfterLoadShowsTheNumberWithoutTheBlank) {
  StoreOption(settings::kNumLines, "4");
  Open();
  // Down takes the stored 4 to 3 and two presses of Up then give 5. Each press that changes the
  // number writes the label anew, without the blank.
  Spin("Down");
  EXPECT_EQ(Label2(), "3");
  EXPECT_EQ(Options().numLines, 3);
  Spin("Up");
  Spin("Up");
  EXPECT_EQ(Label2(), "5");
  EXPECT_EQ(Options().numLines, 5);
}

TEST_F(OptionsDialogTest, SpinDownAtOneStaysOne) {
  StoreOption(settings::kNumLines, "1");
  Open();
  Spin("Down");
  EXPECT_EQ(Options().numLines, 1);
  // The blank is still there: a press at the limit leaves the label as the load wrote it.
  EXPECT_EQ(Label2(), " 1");
}

TEST_F(OptionsDialogTest, SpinUpAtNineStaysNine) {
  StoreOption(settings::kNumLines, "9");
  Open();
  Spin("Up");
  EXPECT_EQ(Options().numLines, 9);
  // As at the lower limit, the label keeps its blank because nothing was stepped.
  EXPECT_EQ(Label2(), " 9");
}

TEST_F(OptionsDialogTest,
       SpinUpFromAutoSelectsCustomAndStepsFromTheShownNumber) {
  Open();
  ASSERT_EQ(Label2(), "1");
  // In Auto the record holds kAutoLines, which is no number to step from, so the step starts at
  // the 1 in the label and gives 2.
  Spin("Up");
  EXPECT_TRUE(Checked("Option1(1)"));
  EXPECT_EQ(Options().numLines, 2);
  EXPECT_EQ(Label2(), "2");
}

TEST_F(OptionsDialogTest, SpinDownFromAutoSelectsCustomAtTheShownNumber) {
  Open();
  // The shown 1 is already the lowest count, yet the press still leaves Auto, so the record
  // changes from kAutoLines to 1.
  Spin("Down");
  EXPECT_TRUE(Checked("Option1(1)"));
  EXPECT_EQ(Options().numLines, 1);
}

TEST_F(OptionsDialogTest, AutoAndCustomSetTheLineCount) {
  StoreOption(settings::kNumLines, "6");
  Open();
  Click("Option1(0)");
  EXPECT_EQ(Options().numLines, kAutoLines);
  // Auto has overwritten the 6 in the record, so going back to Custom has to recover it from
  // elsewhere in the dialog.
  Click("Option1(1)");
  EXPECT_EQ(Options().numLines, 6);
}

TEST_F(OptionsDialogTest, TheJustificationButtonsSetVertJust) {
  Open();
  // Index 0 comes last because it is the default; clicked first, it would change nothing and prove
  // nothing.
  for (int index : {1, 2, 0}) {
    Click("Option2(" + std::to_string(index) + ")");
    EXPECT_EQ(Options().vertJust, index);
  }
}

TEST_F(OptionsDialogTest, TheCheckBoxesSetBallAndBitmap) {
  Open();
  Click("Check1(0)");
  EXPECT_FALSE(Options().showBall);
  Click("Check1(1)");
  EXPECT_TRUE(Options().useBitmap);
  Click("Check1(1)");
  EXPECT_FALSE(Options().useBitmap);
}

TEST_F(OptionsDialogTest,
       ResetKeepsTheStartupDirectoryAndLabel2AndWritesNothing) {
  StoreOption(settings::kFontName, "DejaVu Serif");
  StoreOption(settings::kBackColor, "255");
  StoreOption(settings::kBall, "False");
  StoreOption(settings::kBitmap, "True");
  StoreOption(settings::kFileName, "/pictures/stage.bmp");
  StoreOption(settings::kNumLines, "4");
  StoreOption(settings::kVertJust, "1");
  // The current directory exists, so the stored Path loads without a failure, and Reset must carry
  // it into the default record.
  const std::string path = CurrentDirectoryText();
  StoreOption(settings::kPath, path);
  Open().show();
  // Starts the record of writes afresh, so that a write found below can only come from Reset.
  store.writes.clear();
  Click("Command1(2)");
  EXPECT_EQ(Options(), DefaultDisplayOptions(path));
  EXPECT_TRUE(Checked("Check1(0)"));
  EXPECT_FALSE(Checked("Check1(1)"));
  EXPECT_TRUE(Checked("Option1(0)"));
  EXPECT_TRUE(Checked("Option2(0)"));
  // The record is back at automatic lines, but the label goes on showing the earlier 4.
  EXPECT_EQ(Label2(), " 4");
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(StoredOption(settings::kFontName), "DejaVu Serif");
}

TEST_F(OptionsDialogTest, OkWritesTheFourteenKeysInOrderAndTextForm) {
  const std::string path = CurrentDirectoryText();
  StoreOption(settings::kPath, path);
  Open().show();
  // The answer has to be queued before the button is pressed, since an empty queue counts as a
  // cancel.
  dialogs.fonts.push_back(FontChoice{"DejaVu Sans", 9.75f, true, false});
  Click("Command3");
  dialogs.colours.push_back(0x123456);
  Click("Command2(2)");
  // Three presses from the shown 1 give 4 and leave Auto on the way.
  Spin("Up");
  Spin("Up");
  Spin("Up");
  Click("Option2(1)");
  Click("Check1(0)");
  store.writes.clear();
  Click("Command1(1)");
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), FakeOptionsView::Accepted);
  // The whole sequence is compared, so a key that is missing, repeated or out of place fails.
  EXPECT_EQ(store.writes, kOptionsWriteOrder);

  for (const auto &[key, text] : kChangedOptionTexts) {
    EXPECT_EQ(StoredOption(key), text) << key;
  }
  EXPECT_EQ(StoredOption(settings::kPath), path);
}

TEST_F(OptionsDialogTest, OkWritesTheDefaultsInTheirWrittenForms) {
  Open().show();
  Click("Command1(1)");
  // A system colour is written as a signed 32-bit number: 0x8000000F is -2147483648 + 15.
  EXPECT_EQ(StoredOption(settings::kBackColor), "-2147483633");
  EXPECT_EQ(StoredOption(settings::kFontSize), "8");
  EXPECT_EQ(StoredOption(settings::kNumLines), "-1");
  EXPECT_EQ(StoredOption(settings::kBall), "True");
}

TEST_F(OptionsDialogTest,
       CancelWritesNothingAndTheNextOpeningShowsTheStoredValues) {
  StoreOption(settings::kNumLines, "3");
  Open().show();
  Spin("Up");
  Click("Check1(0)");
  Click("Command1(0)");
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), FakeOptionsView::Rejected);
  EXPECT_TRUE(store.writes.empty());
  // The second opening reads the store again, so the changes dropped by Cancel must not show.
  Open();
  EXPECT_EQ(Options().numLines, 3);
  EXPECT_TRUE(Options().showBall);
}

TEST_F(OptionsDialogTest, TheColourButtonsStartFromTheFieldAndCancelKeepsIt) {
  Open();
  struct Case {
    const char *button;
    // A pointer to the member lets one loop read whichever field the button edits.
    Colour DisplayOptions::*field;
    Colour start;
  };
  const std::vector<Case> cases = {
      {"Command2(0)", &DisplayOptions::ballColor, kBlack},
      {"Command2(1)", &DisplayOptions::highlightColor, kYellow},
      {"Command2(2)", &DisplayOptions::backColor, kButtonFace},
      {"Command2(3)", &DisplayOptions::fontColor, kBlack},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    dialogs.colourStarts.clear();
    // The first click takes the empty answer and cancels, the second takes the colour, so one
    // round covers both outcomes.
    dialogs.colours = {std::nullopt, Colour{0x00ABCDEF}};
    Click(c.button);
    EXPECT_EQ(Options().*c.field, c.start);
    Click(c.button);
    EXPECT_EQ(Options().*c.field, 0x00ABCDEF);
    // Both calls started from the same colour, which shows that the cancelled one had left the
    // field alone.
    EXPECT_EQ(dialogs.colourStarts, (std::vector<Colour>{c.start, c.start}));
  }
}

TEST_F(OptionsDialogTest, TheFontButtonStartsFromTheFontAndCancelKeepsIt) {
  Open();
  // No font is queued yet, so this press is a cancel.
  Click("Command3");
  EXPECT_EQ(Options().font, DefaultDisplayOptions().font);
  dialogs.fonts.push_back(FontChoice{"DejaVu Serif", 12.5f, false, true});
  Click("Command3");
  // The chosen 12.5 becomes 125000 ten-thousandths in the record, while the preview's font takes
  // it as a plain 12.5. The preview has to follow the choice at once, without a new activation.
  EXPECT_EQ(Options().font,
            (SongFont{"DejaVu Serif", Decimal4{125000}, false, true}));
  EXPECT_EQ(Preview().Font().name, "DejaVu Serif");
  EXPECT_EQ(Preview().Font().size, 12.5);
  EXPECT_TRUE(Preview().Font().italic);
  ASSERT_EQ(dialogs.fontStarts.size(), 2u);
  EXPECT_EQ(dialogs.fontStarts[0], DefaultDisplayOptions().font);
}

TEST_F(OptionsDialogTest, LoadBitmapSetsBitmapAndTakesTheChosenFile) {
  const std::string bitmap = MakeBitmap("stage.bmp");
  Open();
  dialogs.files.push_back(bitmap);
  Click("Command4");
  EXPECT_TRUE(Checked("Check1(1)"));
  EXPECT_TRUE(Options().useBitmap);
  EXPECT_EQ(Options().bitmapFile, bitmap);
  // The chosen picture shows straight away, without waiting for the next activation.
  EXPECT_NE(Preview().Picture(), nullptr);
  EXPECT_EQ(dialogs.fileFilters, std::vector<std::string>{kBitmapFilter});
}

// A chosen file that is not a picture is refused at once: the message names
// it, the file name stays, and the Bitmap box is back as it was.
TEST_F(OptionsDialogTest, LoadBitmapRefusesAFileThatIsNotAPicture) {
  const std::string earlier = MakeBitmap("stage.bmp");
  const std::string notes = "/pictures/notes.txt";
  // Makes the load of this path fail as a file that exists but holds no picture.
  bitmaps[notes] = {nullptr, kErrInvalidPicture};
  struct Case {
    const char *bitmap; // the stored Bitmap switch
    bool checkedAfter;
  };
  // Choosing a file switches Bitmap on, so the case that starts at "False" shows the switch being
  // put back. The case that starts at "True" shows that a refusal does not simply switch it off.
  for (const Case c : {Case{"False", false}, Case{"True", true}}) {
    StoreOption(settings::kBitmap, c.bitmap);
    StoreOption(settings::kFileName, earlier);
    messages.messages.clear();
    Open();
    dialogs.files.push_back(notes);
    Click("Command4");
    EXPECT_EQ(Checked("Check1(1)"), c.checkedAfter) << c.bitmap;
    EXPECT_EQ(Options().useBitmap, c.checkedAfter) << c.bitmap;
    EXPECT_EQ(Options().bitmapFile, earlier) << c.bitmap;
    ASSERT_EQ(messages.messages.size(), 1u) << c.bitmap;
    EXPECT_EQ(messages.messages[0].text, notes + " is not a picture.");
  }
}

TEST_F(OptionsDialogTest, ThePictureChooserOffersEveryFormatTheSurfaceLoads) {
  Open();
  // The queue is empty and the chooser cancels, but the filter is recorded before the answer is
  // taken, so the press is enough to inspect it.
  Click("Command4");
  ASSERT_EQ(dialogs.fileFilters.size(), 1u);
  for (const char *pattern : {"*.BMP", "*.PNG", "*.JPG", "*.JPEG", "*.GIF"}) {
    EXPECT_NE(dialogs.fileFilters[0].find(pattern), std::string::npos)
        << pattern;
  }
}

TEST_F(OptionsDialogTest, LoadBitmapThenCancelKeepsBitmapSetAndTheFileName) {
  const std::string bitmap = MakeBitmap("stage.bmp");
  StoreOption(settings::kFileName, bitmap);
  Open();
  Click("Command4");
  // Bitmap is off after this load. The press switches it on and a cancel does not undo that,
  // unlike a refused file.
  EXPECT_TRUE(Checked("Check1(1)"));
  EXPECT_TRUE(Options().useBitmap);
  EXPECT_EQ(Options().bitmapFile, bitmap);
  ASSERT_EQ(dialogs.fileFilters.size(), 1u);
}

TEST_F(OptionsDialogTest,
       ADeletedBitmapGivesNoPictureAndOkWritesAnEmptyFileName) {
  const std::string bitmap = MakeBitmap("stage.bmp");
  StoreOption(settings::kBitmap, "True");
  StoreOption(settings::kFileName, bitmap);
  Open().show();
  Activate();
  ASSERT_NE(Preview().Picture(), nullptr);
  // The first activation loaded the picture. The next one finds the file gone, drops the picture
  // and empties the name in the record, but leaves the switch on.
  DeleteBitmap(bitmap);
  Activate();
  EXPECT_EQ(Preview().Picture(), nullptr);
  EXPECT_EQ(Options().bitmapFile, "");
  EXPECT_TRUE(Options().useBitmap);
  Click("Command1(1)");
  // OK saves the record as the failed load left it, so the old name is lost from the store as
  // well.
  EXPECT_EQ(StoredOption(settings::kFileName), "");
  EXPECT_EQ(StoredOption(settings::kBitmap), "True");
}

TEST_F(OptionsDialogTest, ABadFontColorLeavesBlackAndReportsOnce) {
  StoreOption(settings::kFontColor, "not a number");
  Open();
  EXPECT_EQ(Options().fontColor, kBlack);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0],
            (RecordingMessageBox::Message{"Error in Form2::Load.", "",
                                          MessageIcon::None}));
  // The rest loaded.
  EXPECT_EQ(Options().backColor, kButtonFace);
  EXPECT_EQ(Options().highlightColor, kYellow);
}

TEST_F(OptionsDialogTest, SeveralBadValuesStillReportOnce) {
  StoreOption(settings::kFontSize, "big");
  StoreOption(settings::kBall, "maybe");
  StoreOption(settings::kNumLines, "many");
  Open();
  // Three keys fail, but the message belongs to the load as a whole and not to a key.
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(OptionsDialogTest, AVertJustOutsideItsRangeGivesTopAndIsReported) {
  StoreOption(settings::kVertJust, "5");
  Open();
  EXPECT_EQ(Options().vertJust, 0); // the default
  // The stored 5 has no button of its own; the buttons follow the default that replaced it, so
  // just one of the three is checked.
  EXPECT_TRUE(Checked("Option2(0)"));
  EXPECT_FALSE(Checked("Option2(1)"));
  EXPECT_FALSE(Checked("Option2(2)"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
  // The dialog stays usable.
  Click("Option2(1)");
  EXPECT_EQ(Options().vertJust, 1);
}

TEST_F(OptionsDialogTest,
       AStoredDirectoryThatIsGoneShowsItsDrivesDirectoryAndFails) {
  StoreOption(settings::kPath, "/gone/away/for/good");
  Open();
  // The missing directory falls back to the root of the drive it belongs to, and the record
  // follows the list.
  EXPECT_EQ(form->dir1Path, "/");
  EXPECT_EQ(Options().startPath, "/");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
}

TEST_F(OptionsDialogTest, AStoredPathOnNoDriveKeepsItsTextAndFails) {
  StoreOption(settings::kPath, "C:\\KARAOKE");
  Open();
  // A path that belongs to no drive cannot move the list, which stays at the current directory.
  // The record keeps the stored text, so here the two differ.
  EXPECT_EQ(Options().startPath, "C:\\KARAOKE");
  EXPECT_EQ(form->dir1Path, CurrentDirectoryText());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
}

TEST_F(OptionsDialogTest,
       ChoosingADirectorySetsTheStartupDirectoryThatOkWrites) {
  Open().show();
  // Stands for the user's choice in the directory list, which goes into the record at once.
  form->SetDir1Path("/");
  EXPECT_EQ(Options().startPath, "/");
  Click("Command1(2)"); // Reset keeps it
  EXPECT_EQ(Options().startPath, "/");
  Click("Command1(1)");
  EXPECT_EQ(StoredOption(settings::kPath), "/");
}

// A folder on a volume not mounted just now is not lost: OK writes it back
// unless the user chose another.
TEST_F(OptionsDialogTest, AMissingStoredDirectoryIsKeptByOkWhenNoneWasChosen) {
  StoreOption(settings::kPath, "/media/stick/Karaoke");
  Open().show();
  EXPECT_EQ(Options().startPath, "/"); // the lists show what there is
  Click("Command2(0)");                // other changes do not matter
  Click("Command1(2)");
  Click("Command1(1)");
  EXPECT_FALSE(form->isVisible());
  // The record's startPath has been "/" since the load, so the stored text must be remembered
  // apart from it. Neither the cancelled colour choice nor Reset counts as choosing a directory.
  EXPECT_EQ(StoredOption(settings::kPath), "/media/stick/Karaoke");
}

TEST_F(OptionsDialogTest, AMissingStoredDirectoryGivesWayToAChosenOne) {
  StoreOption(settings::kPath, "/media/stick/Karaoke");
  Open().show();
  // A choice made after the load ends the hold on the missing directory, so OK writes the new one.
  form->SetDir1Path("/tmp");
  Click("Command1(1)");
  EXPECT_EQ(StoredOption(settings::kPath), "/tmp");
}

TEST_F(OptionsDialogTest, ASaveThatFailsSaysWhyAndTheDialogStaysOpen) {
  Open().show();
  Spin("Up");
  // This reason has to appear in the message, so the user learns why the save failed.
  memory.failWrites = "No space left on device";
  Click("Command1(1)");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0],
            (RecordingMessageBox::Message{
                "The settings could not be saved: No space left on device.", "",
                MessageIcon::Exclamation}));
  EXPECT_TRUE(form->isVisible());
  // The failed save must not leave a partly written file behind.
  EXPECT_FALSE(SettingsFileExists());
  // Once the store takes writes again, OK saves and closes.
  memory.failWrites.reset();
  Click("Command1(1)");
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), FakeOptionsView::Accepted);
  // The changed count outlived the failed save: one press of Up from the shown 1 gives 2.
  EXPECT_EQ(StoredOption(settings::kNumLines), "2");
}

TEST_F(OptionsDialogTest, AStoreThatCannotBeReadSaysSoAndShowsTheDefaults) {
  memory.readProblem = "Permission denied (/home/singer/.config/x.ini)";
  Open();
  // A store that cannot be read at all gives a single message with the reason, not the general
  // load error as well.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "The settings could not be read: Permission denied "
            "(/home/singer/.config/x.ini). The default settings are used.");
  // The expected record takes its directory from the actual one, so this compares the other fields
  // and says nothing about the startup directory.
  EXPECT_EQ(Options(), DefaultDisplayOptions(Options().startPath));
}

} // namespace
} // namespace cantalo::testing
