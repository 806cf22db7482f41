#include "platform/qt/qtsettingsbacking.h"
#include "testkit/memorysettingsbacking.h"

#include "freshcopy.h"
#include "support/immutable.h"

#include <QDir>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace cantalo {
namespace {

// Makes backings that share one store: a second one made by the same maker
// sees what the first wrote, as a later run of the program would.
class BackingMaker {
public:
  virtual ~BackingMaker() = default;
  virtual std::unique_ptr<SettingsBacking> Make() = 0;
  // From now on no write can reach the store (what is there stays
  // readable); false when that cannot be arranged here.
  virtual bool BreakWrites() = 0;
};

class MemoryMaker final : public BackingMaker {
public:
  std::unique_ptr<SettingsBacking> Make() override {
    return std::make_unique<Shared>(store_);
  }
  bool BreakWrites() override {
    store_.failWrites = "No space left on device";
    return true;
  }

private:
  // Forwards to the one in-memory store.
  class Shared final : public SettingsBacking {
  public:
    explicit Shared(testing::MemorySettingsBacking &store) : store_(store) {}
    std::optional<std::string> Value(std::string_view app,
                                     std::string_view section,
                                     std::string_view key) const override {
      return store_.Value(app, section, key);
    }
    Outcome SetValue(std::string_view app, std::string_view section,
                     std::string_view key, std::string_view text) override {
      return store_.SetValue(app, section, key, text);
    }

  private:
    testing::MemorySettingsBacking &store_;
  };
  testing::MemorySettingsBacking store_;
};

// QSettings keeps a parsed copy of each file it has seen in this process, so
// each new backing gets a copy of the files under a new folder: it reads what
// is on disk, as a later run of the program does.
class QtMaker final : public BackingMaker {
public:
  std::unique_ptr<SettingsBacking> Make() override {
    if (shareFolder_) {
      return std::make_unique<QtSettingsBacking>(current_);
    }
    const QString next = root_.filePath(QString::number(++runs_));
    testing::CopyFolder(current_, next);
    current_ = next;
    return std::make_unique<QtSettingsBacking>(current_);
  }
  // The settings folder made immutable: no temporary file can be made in
  // it, as on a read-only or full disk. Later backings share the folder.
  bool BreakWrites() override {
    const QString folder = current_ + "/Cantalo";
    QDir().mkpath(folder);
    locked_ = std::make_unique<testing::Immutable>(folder.toStdString());
    shareFolder_ = true;
    return locked_->Set();
  }

private:
  // The folder goes after the lock is lifted (members go in reverse order).
  QTemporaryDir root_;
  std::unique_ptr<testing::Immutable> locked_;
  bool shareFolder_ = false;
  QString current_;
  int runs_ = 0;
};

using MakerFactory = std::function<std::unique_ptr<BackingMaker>()>;

struct BackingKind {
  std::string name;
  MakerFactory factory;
};

// Test names and failure messages show the backing by its name.
void PrintTo(const BackingKind &kind, std::ostream *out) { *out << kind.name; }

class SettingsBackingContract : public ::testing::TestWithParam<BackingKind> {
protected:
  void SetUp() override { maker_ = GetParam().factory(); }
  std::unique_ptr<SettingsBacking> Make() { return maker_->Make(); }

  std::unique_ptr<BackingMaker> maker_;
};

constexpr std::string_view kApp = "Cantalo Player 1.5";

TEST_P(SettingsBackingContract, AKeyNeverWrittenHasNoValue) {
  auto store = Make();
  EXPECT_EQ(store->Value(kApp, "Options", "FontName"), std::nullopt);
}

TEST_P(SettingsBackingContract, ReadsBackWhatWasWrittenInALaterRun) {
  EXPECT_TRUE(Make()->SetValue(kApp, "Options", "FontName", "Arial").Ok());
  EXPECT_EQ(Make()->Value(kApp, "Options", "FontName"), "Arial");
}

TEST_P(SettingsBackingContract, AWriteReplacesTheEarlierValue) {
  auto store = Make();
  EXPECT_TRUE(store->SetValue(kApp, "Options", "NumLines", "-1").Ok());
  EXPECT_TRUE(store->SetValue(kApp, "Options", "NumLines", "4").Ok());
  EXPECT_EQ(store->Value(kApp, "Options", "NumLines"), "4");
  EXPECT_EQ(Make()->Value(kApp, "Options", "NumLines"), "4");
}

TEST_P(SettingsBackingContract, KeepsSectionsAndApplicationsApart) {
  auto store = Make();
  EXPECT_TRUE(store->SetValue(kApp, "Options", "Top", "1").Ok());
  EXPECT_TRUE(store->SetValue(kApp, "Window", "Top", "2").Ok());
  EXPECT_TRUE(store->SetValue("Another App", "Window", "Top", "3").Ok());
  EXPECT_EQ(store->Value(kApp, "Options", "Top"), "1");
  EXPECT_EQ(store->Value(kApp, "Window", "Top"), "2");
  EXPECT_EQ(store->Value("Another App", "Window", "Top"), "3");
  EXPECT_EQ(store->Value("Another App", "Options", "Top"), std::nullopt);
}

// Texts that an INI file must quote or escape to keep.
TEST_P(SettingsBackingContract, ReadsAwkwardTextsBackUnchanged) {
  const std::vector<std::string> texts = {
      "",
      "a, b",
      "a,b,c",
      ",",
      "\"quoted\"",
      "\"",
      "it's",
      "; not a comment",
      "# not a comment",
      "a;b#c",
      "key=value",
      "=",
      "  leading and trailing  ",
      " ",
      "\t tab",
      "C:\\KARAOKE\\SONG.KAR",
      "\\",
      "\\\\server\\share",
      "/home/singer/Música/日本語 ♪.kar",
      "Ünïcödé",
      "@Variant(not a variant)",
      "@ByteArray(nope)",
      "@",
      "@@",
      "[Options]",
      "line1\nline2",
      "cr\rlf",
      "&H8000000F",
      "-2147483633",
      "True",
      "9.75",
      "(a, b)",
      "x\x01y",
  };
  {
    auto store = Make();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(
          store->SetValue(kApp, "Options", "Text" + std::to_string(i), texts[i])
              .Ok());
    }
  }
  auto store = Make();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(store->Value(kApp, "Options", "Text" + std::to_string(i)),
              texts[i])
        << "text " << i;
  }
}

TEST_P(SettingsBackingContract, AnEmptyTextIsAValueNotAnAbsence) {
  EXPECT_TRUE(Make()->SetValue(kApp, "Options", "FileName", "").Ok());
  EXPECT_TRUE(
      Make()->SetValue(kApp, "Options", "Path", std::string_view{}).Ok());
  EXPECT_EQ(Make()->Value(kApp, "Options", "FileName"), "");
  EXPECT_EQ(Make()->Value(kApp, "Options", "Path"), "");
}

TEST_P(SettingsBackingContract, AWriteThatReachesTheStoreSaysSo) {
  const Outcome write = Make()->SetValue(kApp, "Options", "Ball", "True");
  EXPECT_TRUE(write.Ok());
  EXPECT_EQ(write.Message(), "");
  EXPECT_EQ(Make()->ReadProblem(kApp), "");
}

TEST_P(SettingsBackingContract,
       AWriteThatCannotReachTheStoreSaysWhyAndKeepsTheOld) {
  ASSERT_TRUE(Make()->SetValue(kApp, "Options", "NumLines", "4").Ok());
  if (!maker_->BreakWrites()) {
    GTEST_SKIP() << "writes cannot be made to fail here";
  }
  auto store = Make();
  const Outcome write = store->SetValue(kApp, "Options", "NumLines", "7");
  EXPECT_FALSE(write.Ok());
  EXPECT_FALSE(write.Message().empty());
  EXPECT_EQ(store->Value(kApp, "Options", "NumLines"), "4");
  EXPECT_EQ(Make()->Value(kApp, "Options", "NumLines"), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Backings, SettingsBackingContract,
    ::testing::Values(
        BackingKind{"Memory", [] { return std::make_unique<MemoryMaker>(); }},
        BackingKind{"QSettings", [] { return std::make_unique<QtMaker>(); }}),
    [](const ::testing::TestParamInfo<BackingKind> &param) {
      return param.param.name;
    });

} // namespace
} // namespace cantalo
