/*
 * Checks the lyrics section's keys and defaults and the conversion between stored texts and a
 * LyricsSettings record. The tests fill a memory store with raw texts through Store, or with a
 * record through WriteLyricsSettings, and read it with ReadLyricsSettings, which returns the keys
 * it could not convert and still fills the rest of the record.
 */
#include "settings/lyricssettings.h"

#include "settings/settingskeys.h"
#include "testkit/memorysettingsbacking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MemorySettingsBacking;

void Store(MemorySettingsBacking &store, std::string_view key,
           std::string_view text) {
  EXPECT_TRUE(store.SetValue(kAppName, settings::kLyrics, key, text).Ok());
}

TEST(LyricsSettings, AreASectionOfTwoKeysWhoseDefaultsAreTheProgramAsBefore) {
  EXPECT_EQ(LyricsSection().name, "Lyrics");
  ASSERT_EQ(LyricsSection().rows.size(), 2u);
  EXPECT_EQ(LyricsSection().rows[0].key, "Encoding");
  EXPECT_EQ(LyricsSection().rows[0].defaultText, "Windows-1252");
  EXPECT_EQ(LyricsSection().rows[1].key, "OtherFormats");
  EXPECT_EQ(LyricsSection().rows[1].defaultText, "False");

  MemorySettingsBacking store;
  // Both fields start away from their defaults, so equality with a fresh record shows that an
  // empty store resets them.
  LyricsSettings lyrics{TextEncoding::Big5, true};
  EXPECT_FALSE(ReadLyricsSettings(store, lyrics).Any());
  EXPECT_EQ(lyrics, LyricsSettings{});
  // Reading must not put the defaults into the store.
  EXPECT_TRUE(store.writes.empty());
}

TEST(LyricsSettings, ReadEveryEncodingByItsName) {
  // The loop walks the name table itself, so an encoding added there is tested without a change
  // here.
  for (const TextEncodingName &entry : kTextEncodingNames) {
    MemorySettingsBacking store;
    Store(store, settings::kEncoding, entry.name);
    Store(store, settings::kOtherFormats, "True");
    LyricsSettings lyrics;
    EXPECT_FALSE(ReadLyricsSettings(store, lyrics).Any()) << entry.name;
    EXPECT_EQ(lyrics.encoding, entry.encoding) << entry.name;
    EXPECT_TRUE(lyrics.otherFormats);
  }
}

struct BadCase {
  const char *encoding;
  const char *otherFormats;
  std::vector<std::string_view> failed;
};

TEST(LyricsSettings, KeepTheDefaultOfABadTextAndListItForOneMessage) {
  // Failed keys are expected in the section's order, Encoding before OtherFormats, and the checks
  // on the first and last key below rely on it.
  const std::vector<BadCase> cases = {
      {"Klingon", "False", {settings::kEncoding}},
      {"", "False", {settings::kEncoding}},
      {"UTF-8", "perhaps", {settings::kOtherFormats}},
      {"1251", "maybe", {settings::kEncoding, settings::kOtherFormats}},
  };
  for (const BadCase &c : cases) {
    MemorySettingsBacking store;
    Store(store, settings::kEncoding, c.encoding);
    Store(store, settings::kOtherFormats, c.otherFormats);
    LyricsSettings lyrics;
    const ReadFailures failures = ReadLyricsSettings(store, lyrics);
    EXPECT_EQ(failures.keys, c.failed) << c.encoding << "/" << c.otherFormats;
    // With one failure the first and last key are the same, so only the matching check runs; with
    // two, as for "1251" and "maybe", both run.
    if (c.failed.front() == settings::kEncoding) {
      EXPECT_EQ(lyrics.encoding, TextEncoding::Windows1252);
    }
    if (c.failed.back() == settings::kOtherFormats) {
      EXPECT_FALSE(lyrics.otherFormats);
    }
  }
}

TEST(LyricsSettings, WriteBothKeysAndReadThemBack) {
  MemorySettingsBacking store;
  ASSERT_TRUE(WriteLyricsSettings(store, {TextEncoding::ShiftJis, true}).Ok());
  EXPECT_EQ(store.writes, (std::vector<std::string>{"Lyrics/Encoding",
                                                    "Lyrics/OtherFormats"}));
  EXPECT_EQ(store.Value(kAppName, settings::kLyrics, settings::kEncoding),
            "Shift_JIS");
  LyricsSettings lyrics;
  // The failures need no look here: a text that did not convert would leave a default, and both
  // values differ from theirs.
  ReadLyricsSettings(store, lyrics);
  EXPECT_EQ(lyrics, (LyricsSettings{TextEncoding::ShiftJis, true}));
}

} // namespace
} // namespace cantalo
