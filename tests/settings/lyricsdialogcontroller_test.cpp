/*
 * Checks the lyrics dialog's logic without a window. A controller stands on a memory store and a
 * recording message box; it reads its working copy from the store when it is built, the test
 * changes that copy in place, and Accept writes it back. Stored values therefore have to be in
 * place before the controller is made.
 */
#include "settings/lyricsdialogcontroller.h"

#include "settings/settingsstore.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cantalo::testing {
namespace {

TEST(LyricsDialogController, ListsAutomaticFirstThenEveryOtherEncodingOnce) {
  const std::vector<TextEncoding> listed = LyricsDialogEncodings();
  // Equal length, together with the count of one for each entry below, rules out both a missing
  // encoding and an extra one.
  ASSERT_EQ(listed.size(), kTextEncodingNames.size());
  EXPECT_EQ(listed.front(), TextEncoding::Automatic);
  EXPECT_EQ(listed[1], TextEncoding::Windows1252);
  for (const TextEncodingName &entry : kTextEncodingNames) {
    EXPECT_EQ(std::count(listed.begin(), listed.end(), entry.encoding), 1)
        << entry.name;
  }
}

TEST(LyricsDialogController, OpensOnTheStoredSectionAndOkWritesTheWorkingCopy) {
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  ASSERT_TRUE(WriteLyricsSettings(store, {TextEncoding::Big5, false}).Ok());
  LyricsDialogController controller(store, messages);
  EXPECT_EQ(controller.Working(), (LyricsSettings{TextEncoding::Big5, false}));
  controller.Working() = {TextEncoding::Automatic, true};
  EXPECT_TRUE(controller.Accept());
  LyricsSettings stored;
  EXPECT_FALSE(ReadLyricsSettings(store, stored).Any());
  EXPECT_EQ(stored, (LyricsSettings{TextEncoding::Automatic, true}));
  EXPECT_TRUE(messages.messages.empty());
}

// A stored text that does not convert opens on the default; the browser has
// reported it once at its load.
TEST(LyricsDialogController, OpensOnTheDefaultForAStoredTextOfNoMeaning) {
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  // The text goes straight into the map, because WriteLyricsSettings takes an encoding and so
  // cannot write a name that stands for none.
  store.values[{std::string(kAppName), "Lyrics", "Encoding"}] = "Klingon";
  LyricsDialogController controller(store, messages);
  EXPECT_EQ(controller.Working().encoding, TextEncoding::Windows1252);
  EXPECT_TRUE(messages.messages.empty());
}

TEST(LyricsDialogController, AWriteThatFailsIsShownWithItsReasonAndGivesFalse) {
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  LyricsDialogController controller(store, messages);
  // The reason given here has to come back inside the message that Accept shows.
  store.failWrites = "the disk is full";
  controller.Working().otherFormats = true;
  EXPECT_FALSE(controller.Accept());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            SaveFailureText(Outcome::Failed("the disk is full")));
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
  // A failed save leaves no key behind.
  EXPECT_TRUE(store.values.empty());
}

} // namespace
} // namespace cantalo::testing
