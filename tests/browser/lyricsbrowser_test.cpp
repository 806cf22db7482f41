// The browser with the "Lyrics" settings: the song list's patterns, the
// information texts of other formats, the labels' encoding and the one
// message for a bad stored text.
#include "browser/browsercontroller.h"
#include "settings/settingskeys.h"

#include "browser/storedlyrics.h"
#include "support/tempdir.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MidiBuilder;
using testing::Track;

// A view without a window: it keeps just what the tests read back and ignores the other calls.
// Options and player report success at once, so a test never waits for a dialog.
class LyricsView final : public BrowserView {
public:
  void CentreOnScreen() override {}
  void SendToBack() override {}
  void UnloadSplash() override {}
  void Show() override { calls.push_back("Show"); }
  void SetDrive1(const std::string &) override {}
  void SetDir1Drive(const std::string &) override {}
  // The folder list and the song list share one field here, so File1Path answers with whichever
  // path was set last.
  void SetDir1Path(const std::string &path) override { file1Path = path; }
  void SetFile1Path(const std::string &path) override { file1Path = path; }
  std::string File1Path() const override { return file1Path; }
  // The optional always holds a value: before any selection it is an empty text, not nullopt.
  std::optional<std::string> File1FileName() const override { return selected; }
  void SetLabel1(const std::string &songInfo) override { label1 = songInfo; }
  void SetLabel2(const std::string &) override {}
  void SetInfoEncoding(TextEncoding encoding) override {
    infoEncoding = encoding;
  }
  // Recorded in the same list as Show, so that the tests can check that the pattern is set before
  // the window appears.
  void SetFile1Pattern(const std::string &pattern) override {
    calls.push_back("SetFile1Pattern " + pattern);
  }
  Outcome ShowOptions() override { return Outcome::Done(); }
  Outcome ShowPlayer(const ChosenSong &) override { return Outcome::Done(); }
  void EndProgram() override {}
  void SetClientSize(const BrowserSize &) override {}
  BrowserSize ClientSize() const override { return {}; }
  void RereadLists() override {}
  bool SelectFile1(const std::string &) override { return false; }

  // Load does not clear this, so the calls of a second load follow those of the first.
  std::vector<std::string> calls;
  std::string file1Path;
  std::string selected;
  std::string label1;
  // Without a value until the controller sets an encoding, so a comparison also fails if the call
  // never came.
  std::optional<TextEncoding> infoEncoding;
};

// Holds a controller over a recording view, with settings in memory and a temporary folder as the
// stored path.
class LyricsBrowserTest : public ::testing::Test {
protected:
  // Runs before each test's Load, so the path and both songs are in place when the controller
  // starts.
  void SetUp() override {
    EXPECT_TRUE(settings
                    .SetValue(kAppName, settings::kOptions, settings::kPath,
                              folder.Path().string())
                    .Ok());
    // A format-0 song with Lyric events and a track name.
    folder.Write(
        "zero.mid",
        MidiBuilder()
            .Format(0)
            .AddTrack(Track().TrackName(0, "Zero").Lyric(0, "la").End())
            .Build());
    // Привет as a title in Windows-1251.
    folder.Write(
        "russian.kar",
        MidiBuilder()
            .AddTrack(Track().End())
            .AddTrack(Track().End())
            .AddTrack(Track()
                          .Text(0, std::string("@T\xCF\xF0\xE8\xE2\xE5\xF2"))
                          .End())
            .Build());
  }

  // The qualified name is needed: this member hides the free function it forwards to.
  void StoreLyrics(const std::string &encoding, const std::string &other) {
    testing::StoreLyrics(settings, encoding, other);
  }

  // Replaces an earlier controller by a new one on the same settings, messages and view, so a test
  // can store other texts and load again. A reference from an earlier call is then no longer
  // valid.
  BrowserController &Load() {
    controller.emplace(settings, messages, view);
    controller->LoadLyricsSettings();
    controller->Form_Load();
    return *controller;
  }

  // The name is set before the click, as the view answers File1FileName from it.
  void Select(const std::string &name) {
    view.selected = name;
    controller->File1_Click();
  }

  // Members are destroyed in reverse order, so the controller goes before the objects it was built
  // with.
  testing::TempDir folder;
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  LyricsView view;
  std::optional<BrowserController> controller;
};

// zero.mid has one track, numbered 0, hence the message about track 1. The Russian title is still
// labelled Windows-1252, as nothing asks for a guess.
TEST_F(LyricsBrowserTest, WithoutTheSectionListsKarFilesAndRefusesAsBefore) {
  const BrowserController &browser = Load();
  EXPECT_EQ(browser.Lyrics(), LyricsSettings{});
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"SetFile1Pattern *.kar", "Show"}));
  Select("zero.mid");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(
      messages.messages[0].text.starts_with("Missing MIDI Track 1 in "));
  Select("russian.kar");
  EXPECT_EQ(view.infoEncoding, TextEncoding::Windows1252);
}

// The same zero.mid that is refused without the setting now gives its track name as song
// information, with no message.
TEST_F(LyricsBrowserTest, WithOtherFormatsListsMidiFilesAndNamesThemQuietly) {
  StoreLyrics("Windows-1252", "True");
  Load();
  EXPECT_EQ(view.calls, (std::vector<std::string>{
                            "SetFile1Pattern *.kar;*.mid;*.midi", "Show"}));
  Select("zero.mid");
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(view.label1, "Zero\r\n");
  EXPECT_EQ(controller->SongInfoText(), "Zero\r\n");
}

// The same title bytes are used twice: guessed as Windows-1251 first, then shown as Big5 because a
// chosen encoding overrides the guess.
TEST_F(LyricsBrowserTest, ShowsTheLabelsInTheChosenOrGuessedEncoding) {
  StoreLyrics("Automatic", "False");
  Load();
  EXPECT_EQ(controller->Lyrics().encoding, TextEncoding::Automatic);
  Select("russian.kar");
  EXPECT_EQ(view.infoEncoding, TextEncoding::Windows1251);
  StoreLyrics("Big5", "False");
  Load();
  Select("russian.kar");
  EXPECT_EQ(view.infoEncoding, TextEncoding::Big5);
  EXPECT_TRUE(messages.messages.empty());
}

// Both stored texts are bad, yet one message comes and both settings fall back to their defaults.
// Show as the last call proves that the load was finished.
TEST_F(LyricsBrowserTest, ABadStoredTextGivesOneMessageAtTheEndOfTheLoad) {
  StoreLyrics("Martian", "sometimes");
  const BrowserController &browser = Load();
  EXPECT_EQ(browser.Lyrics(), LyricsSettings{});
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, kErrorInForm1Load);
  EXPECT_EQ(view.calls.back(), "Show");
}

} // namespace
} // namespace cantalo
