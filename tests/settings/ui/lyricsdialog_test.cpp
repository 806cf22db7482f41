// The "Lyrics" dialog and the options dialog's "Lyrics..." button: each
// encoding shown with the selected song read in it, the choices stored in
// section "Lyrics" on OK and nothing on Cancel, and a write that fails
// reported with the dialog left open.
#include "settings/ui/lyricsdialog.h"

#include "form2fixture.h"
#include "settings/lyricssettings.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"
#include "ui/formlayout.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <string>

namespace cantalo::testing {
namespace {

// "Во поле берёза" in Windows-1251.
const std::string kCyrillicSample =
    "\xC2\xEE \xEF\xEE\xEB\xE5 \xE1\xE5\xF0\xB8\xE7\xE0";

// The store lives in memory and outlives the dialogs, so what one dialog writes can be read back
// after it has closed. Messages are recorded instead of shown, so a failing accept() returns at
// once and the test can look at the text.
class LyricsDialogTest : public ::testing::Test {
protected:
  // Goes through the settings' own reader rather than the raw texts, and requires that no key was
  // reported as unreadable. Starting from a fresh LyricsSettings, nothing carries over from an
  // earlier call.
  LyricsSettings Stored() {
    LyricsSettings lyrics;
    EXPECT_FALSE(ReadLyricsSettings(store, lyrics).Any());
    return lyrics;
  }

  static QTreeWidget &List(QWidget &dialog) {
    auto *list = dialog.findChild<QTreeWidget *>("Encoding");
    EXPECT_NE(list, nullptr);
    return *list;
  }
  static QCheckBox &OtherFormats(QWidget &dialog) {
    auto *box = dialog.findChild<QCheckBox *>("OtherFormats");
    EXPECT_NE(box, nullptr);
    return *box;
  }
  // Selects the row of `name` (its first column as shown).
  static void Choose(QWidget &dialog, const QString &name) {
    QTreeWidget &list = List(dialog);
    const auto found = list.findItems(name, Qt::MatchExactly, 0);
    // Must be the whole text of the row: with a song detected as Windows-1251 the first row is
    // "Automatic (Windows-1251)", and "Automatic" alone would find nothing. An ASSERT leaves only
    // this function, so the calling test goes on with the old selection after the failure is
    // recorded.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list.setCurrentItem(found.first());
  }

  MemorySettingsBacking store;
  RecordingMessageBox messages;
};

TEST_F(LyricsDialogTest, LyricsDialogShowsEachEncodingWithTheSongReadInIt) {
  LyricsDialog dialog(store, messages,
                      {kCyrillicSample, TextEncoding::Windows1251});
  EXPECT_EQ(dialog.windowTitle(), "Lyrics");
  QTreeWidget &list = List(dialog);
  ASSERT_EQ(list.topLevelItemCount(), 16);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "Automatic (Windows-1251)");
  EXPECT_EQ(list.topLevelItem(0)->text(1), QString::fromUtf8("Во поле берёза"));
  EXPECT_EQ(list.topLevelItem(1)->text(0), "Windows-1252");
  // The same bytes under another code page: C2 EE is "Во" in Windows-1251 but "Âî" in
  // Windows-1252. It proves that each row decodes the raw sample itself instead of repeating the
  // detected reading.
  EXPECT_EQ(list.topLevelItem(1)->text(1), QString::fromUtf8("Âî ïîëå áåð¸çà"));
  // Looked up by name, so the test fixes the places of the first two rows only. The exact match
  // leaves out the automatic row, which merely contains this name.
  const auto cyrillic = list.findItems("Windows-1251", Qt::MatchExactly, 0);
  ASSERT_EQ(cyrillic.size(), 1);
  EXPECT_EQ(cyrillic.first()->text(1), QString::fromUtf8("Во поле берёза"));
  // The stored encoding (the default) is the one selected.
  EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
  EXPECT_FALSE(OtherFormats(dialog).isChecked());
  EXPECT_EQ(OtherFormats(dialog).text(),
            "&List and open other MIDI files with lyrics");
}

TEST_F(LyricsDialogTest, LyricsDialogWithoutASongListsTheNamesAlone) {
  LyricsDialog dialog(store, messages, {});
  QTreeWidget &list = List(dialog);
  // With no sample there is no detected encoding to put in parentheses.
  EXPECT_EQ(list.topLevelItem(0)->text(0), "Automatic");
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    EXPECT_TRUE(list.topLevelItem(row)->text(1).isEmpty()) << row;
  }
  auto *note = dialog.findChild<QLabel *>("SampleNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().startsWith("Select a song"));
}

TEST_F(LyricsDialogTest, LyricsDialogOkStoresTheChoicesAndCancelNothing) {
  // GBK is not the default, so finding it selected below shows that the dialog reads the store
  // when it is built.
  ASSERT_TRUE(WriteLyricsSettings(store, {TextEncoding::Gbk, false}).Ok());
  {
    LyricsDialog dialog(store, messages, {});
    EXPECT_EQ(List(dialog).currentItem()->text(0), "GBK");
    Choose(dialog, "EUC-KR");
    OtherFormats(dialog).setChecked(true);
    // Both controls have been changed by now, and the block ends the dialog before the store is
    // read, so a write made on closing or on destruction would show as well.
    dialog.reject();
  }
  EXPECT_EQ(Stored(), (LyricsSettings{TextEncoding::Gbk, false}));

  LyricsDialog dialog(store, messages,
                      {kCyrillicSample, TextEncoding::Windows1251});
  Choose(dialog, "Automatic (Windows-1251)");
  OtherFormats(dialog).setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // What is stored is the choice "Automatic" itself, not the Windows-1251 it stood for with this
  // song.
  EXPECT_EQ(Stored(), (LyricsSettings{TextEncoding::Automatic, true}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LyricsDialogTest, LyricsDialogReportsAWriteThatFailsAndStaysOpen) {
  LyricsDialog dialog(store, messages, {});
  // Needed for the visibility checks below: a dialog that was never shown would count as closed
  // from the start.
  dialog.show();
  // While this is set, writes fail with the text as their reason; reset() lets them through again.
  store.failWrites = "the folder is read-only";
  Choose(dialog, "UTF-8");
  dialog.accept();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].text.find("the folder is read-only"),
            std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // The failed attempt must not leave one of the two settings behind without the other.
  EXPECT_TRUE(store.values.empty());

  // Once the store takes the write again, OK stores and closes.
  store.failWrites.reset();
  // The same dialog still holds the UTF-8 choice, so the user need not choose again after a
  // failure.
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Stored().encoding, TextEncoding::Utf8);
}

TEST_F(Form2Test, LyricsDialogOpensFromTheLyricsButtonUnderSound) {
  Form2 &form2 = Open();
  form2.SetLyricsSample({kCyrillicSample, TextEncoding::Windows1251});
  int changes = 0;
  form2.SetLyricsChanged([&changes] { ++changes; });
  auto *button = Control<QPushButton>("Lyrics");
  auto *sound = Control<QPushButton>("Sound");
  EXPECT_EQ(button->text(), "Lyrics...");
  // In the column of "Sound...", under it, above the preview's caption.
  EXPECT_EQ(button->geometry().left(), sound->geometry().left());
  EXPECT_EQ(button->geometry().width(), sound->geometry().width());
  EXPECT_GT(button->geometry().top(), sound->geometry().bottom());
  // 1320 twips at 15 twips to the pixel (1440 to the inch, 96 pixels to the inch) is 88 pixels.
  EXPECT_LE(button->geometry().bottom(), TwipsToPixels(1320, 96));

  bool seen = false;
  // The timer has to be set before the click: click() returns only once the modal dialog has
  // closed, and the callback runs from the dialog's own event loop. The callback must end the
  // dialog, or click() would not come back.
  QTimer::singleShot(0, &form2, [&] {
    auto *dialog = form2.findChild<LyricsDialog *>("Lyrics");
    ASSERT_NE(dialog, nullptr);
    seen = dialog->isVisible() && dialog->isModal();
    auto *list = dialog->findChild<QTreeWidget *>("Encoding");
    list->setCurrentItem(list->topLevelItem(0));
    dialog->findChild<QCheckBox *>("OtherFormats")->setChecked(true);
    dialog->accept();
  });
  button->click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(changes, 1);
  // A new backing on the same folder reads what reached the settings file, independent of anything
  // the form holds in memory.
  const QtSettingsBacking stored(directory.path());
  EXPECT_EQ(stored.Value(kAppName, "Lyrics", "Encoding"), "Automatic");
  EXPECT_EQ(stored.Value(kAppName, "Lyrics", "OtherFormats"), "True");

  // Cancel: nothing stored, the browser not told.
  QTimer::singleShot(0, &form2, [&] {
    auto *dialog = form2.findChild<LyricsDialog *>("Lyrics");
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  });
  button->click();
  // Still the 1 from the accepted opening above.
  EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace cantalo::testing
