// The settings file written line by line: exactly QSettings' format, and
// nothing of the file lost that the program does not own.
#include "platform/qt/initext.h"
#include "platform/qt/qtsettingsbacking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <initializer_list>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cantalo {
namespace {

// FilePath makes the file name Cantalo Player 1.5.ini from this. The pipe test spells that path
// out by hand, so the two have to change together.
constexpr std::string_view kApp = "Cantalo Player 1.5";

// A file that cannot be opened gives the same empty bytes as an empty one; the comparisons expect
// some content, so either shows up as a failure.
QByteArray ReadAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first because opening a file does not create its parents. ASSERT needs a
// function returning void and leaves only this helper, not the test that called it. The file is
// closed, and its bytes written out, when the helper returns.
void WriteAll(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Texts whose escaping or quoting QSettings treats specially.
const char *const kTexts[] = {
    "plain",
    "",
    " leading and trailing ",
    "a, b",
    "semi;colon",
    "x=y",
    "quote \" and backslash \\",
    "tab\tnew\nline\rcr",
    "@at the start",
    "@@twice",
    "Bühne ünïcode €",
    "\x01"
    "1f control then hex digit",
    "/home/singer/Karaoke = songs\\old ",
};

// Each file is new to QSettings' cache of parsed files (a fresh name).
class IniTextFormat : public ::testing::Test {
protected:
  // The counter rises before it is used, so the names run f1.ini, f2.ini and so on, and none comes
  // twice in one fixture's folder.
  QString NewFile() {
    return folder_.filePath(QStringLiteral("f%1.ini").arg(++files_));
  }
  // The bytes of a new file QSettings wrote with `values` (key paths).
  QByteArray WrittenByQSettings(
      std::initializer_list<std::pair<const char *, QString>> values) {
    const QString path = NewFile();
    {
      // The inner block ends this object before the file is read: QSettings may hold values back
      // until its destructor, so reading earlier could find no file.
      QSettings settings(path, QSettings::IniFormat);
      for (const auto &[key, value] : values) {
        settings.setValue(QString::fromLatin1(key), value);
      }
    }
    return ReadAll(path);
  }

private:
  QTemporaryDir folder_;
  int files_ = 0;
};

TEST_F(IniTextFormat, WritesEachValueExactlyAsQSettingsDoes) {
  for (const char *text : kTexts) {
    const QString value = QString::fromUtf8(text);
    IniText ours;
    ours.SetValue(QStringLiteral("Options"), QStringLiteral("Key"), value);
    // Whole files are compared byte for byte, so the section header and the line ends have to
    // match as well as the escaped value.
    EXPECT_EQ(ours.Bytes(), WrittenByQSettings({{"Options/Key", value}}))
        << text;
  }
}

TEST_F(IniTextFormat, ReadsWhatQSettingsWritesAndQSettingsReadsOurs) {
  for (const char *text : kTexts) {
    const QString value = QString::fromUtf8(text);
    // The text goes both ways. First our reader takes it from a file QSettings wrote; then our
    // writer replaces only Window/Top in that same file, and QSettings must find the new value
    // there and the old Sound/Gain unharmed.
    const QByteArray theirs = WrittenByQSettings(
        {{"Sound/Gain", value}, {"Window/Top", QStringLiteral("1")}});
    EXPECT_EQ(
        IniText(theirs).Value(QStringLiteral("Sound"), QStringLiteral("Gain")),
        value)
        << text;
    IniText ours(theirs);
    ours.SetValue(QStringLiteral("Window"), QStringLiteral("Top"), value);
    // A second name is needed, since QSettings would answer for the first path from its parsed
    // copy.
    const QString path = NewFile();
    WriteAll(path, ours.Bytes());
    const QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Window/Top")).toString(), value)
        << text;
    EXPECT_EQ(settings.value(QStringLiteral("Sound/Gain")).toString(), value)
        << text;
  }
}

TEST_F(IniTextFormat, ReadsHandEditedLinesAsQSettingsDoes) {
  // Each line has one habit of hand-written files. A backslash at the line's end joins the next
  // line, %2F in a key stands for a slash, so that key is asked for as Sub/Key, and \101 is octal
  // for 65, the letter A. The second Options section repeats List, and its later value wins.
  const QByteArray text = "; a comment\n"
                          "[Options]\n"
                          "  Spaced  =  value with blanks  \n"
                          "List=a, b ,c\n"
                          "Quoted=\"x; y\" ; then a comment\n"
                          "Folded=one\\\ntwo\n"
                          "Escapes=\\101\\x42C\\q\\t.\n"
                          "Invalid=@Invalid()\n"
                          "Twice=@@at\n"
                          "Sub%2FKey=percent\n"
                          "[Options]\n"
                          "List=later\n";
  const QString path = NewFile();
  WriteAll(path, text);
  const QSettings settings(path, QSettings::IniFormat);
  const IniText file(text);
  const QString options = QStringLiteral("Options");
  for (const char *key : {"Spaced", "List", "Quoted", "Folded", "Escapes",
                          "Invalid", "Twice", "Sub/Key", "Missing"}) {
    const QVariant theirs = settings.value(options + '/' + key);
    const std::optional<QString> ours =
        file.Value(options, QString::fromLatin1(key));
    // The absent key and the text @Invalid() both give an invalid variant, which ours has to
    // report as no value, not as an empty text.
    if (!theirs.isValid()) {
      EXPECT_EQ(ours, std::nullopt) << key;
    } else {
      // toString is enough here because the List that counts is the single word later; a variant
      // holding several items would convert to an empty string.
      EXPECT_EQ(ours, theirs.toString()) << key;
    }
  }
  EXPECT_EQ(file.Value(options, QStringLiteral("Spaced")),
            QStringLiteral("value with blanks"));
  EXPECT_EQ(file.Value(options, QStringLiteral("List")),
            QStringLiteral("later"));
  // List exists in Options only, so the lookup must respect the section.
  EXPECT_EQ(file.Value(QStringLiteral("Window"), QStringLiteral("List")),
            std::nullopt);
}

// Value texts a hand may write, each read as QSettings reads it: escapes at
// the end and in the middle, numeric escapes in both bases, quotes inside
// and around a list's items, and backslashes that end a line or the value.
TEST_F(IniTextFormat, ReadsEscapesQuotesAndListsAsQSettingsDoes) {
  // Numeric escapes end at the first character that is no digit of their base: \x41z is the letter
  // A followed by z. In the value that ends in a backslash, the newline added below is what that
  // backslash meets.
  const char *const values[] = {
      "\\x41",
      "\\x41z",
      "\\x",
      "\\xg",
      "\\101",
      "\\1017",
      "\\7",
      "end\\",
      "sp \\t ",
      "a\\ \\ ",
      "\"q\" tail",
      "\"a\",\"b\"",
      " x , \"y \" , z",
      "a,,b",
      ",",
      "\"open",
      "tab\\\r\nnext",
      "\\\"in\\\"",
      "\\x263a smile",
      "mixed\"q,u\"o",
  };
  for (const char *value : values) {
    const QByteArray text = QByteArray("[Options]\nKey=") + value + "\n";
    const QString path = NewFile();
    WriteAll(path, text);
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant theirs = settings.value(QStringLiteral("Options/Key"));
    const std::optional<QString> ours =
        IniText(text).Value(QStringLiteral("Options"), QStringLiteral("Key"));
    ASSERT_TRUE(theirs.isValid()) << value;
    // QSettings splits a value at its unquoted commas into a list, whereas ours returns one text
    // with the items joined by a comma and a blank. Thus a,,b is three items, the middle one
    // empty, and is expected as "a, , b".
    const QString expected =
        theirs.typeId() == QMetaType::QStringList
            ? theirs.toStringList().join(QStringLiteral(", "))
            : theirs.toString();
    EXPECT_EQ(ours, expected) << value;
  }
}

// The file the program shares with a user's own notes: a rewrite changes
// the value's line and nothing else.
TEST(QtSettingsFileLines, ARewriteKeepsForeignLinesAndSameNamedSections) {
  const QTemporaryDir folder;
  QtSettingsBacking store(folder.path());
  const QString path = store.FilePath(kApp);
  const QByteArray before = "; my notes: keep the ball off\n"
                            "[Options]\n"
                            "Ball=True\n"
                            "; the size I like\n"
                            "FontSize=12\n"
                            "\n"
                            "[Mine]\n"
                            "Colour=teal\n"
                            "\n"
                            "[Options]\n"
                            "VertJust=1\n"
                            "Unknown line without equals\n";
  WriteAll(path, before);
  // Ball stands in the first Options section and VertJust in the second, so the writer has to
  // search both and change each line where it is.
  ASSERT_TRUE(store.SetValue(kApp, "Options", "Ball", "False").Ok());
  ASSERT_TRUE(store.SetValue(kApp, "Options", "VertJust", "2").Ok());
  // NumLines is in neither section, so it is added at the end of the last Options section, after
  // the line without an equals sign. Window does not exist yet and follows at the end of the file,
  // behind a blank line.
  ASSERT_TRUE(store.SetValue(kApp, "Options", "NumLines", "4").Ok());
  ASSERT_TRUE(store.SetValue(kApp, "Window", "Top", "100").Ok());
  const QByteArray expected = "; my notes: keep the ball off\n"
                              "[Options]\n"
                              "Ball=False\n"
                              "; the size I like\n"
                              "FontSize=12\n"
                              "\n"
                              "[Mine]\n"
                              "Colour=teal\n"
                              "\n"
                              "[Options]\n"
                              "VertJust=2\n"
                              "Unknown line without equals\n"
                              "NumLines=4\n"
                              "\n"
                              "[Window]\n"
                              "Top=100\n";
  EXPECT_EQ(ReadAll(path), expected);
  // Reading joins the sections of one name too: FontSize comes from the first, NumLines from the
  // second.
  EXPECT_EQ(store.Value(kApp, "Options", "FontSize"), "12");
  EXPECT_EQ(store.Value(kApp, "Options", "NumLines"), "4");
  EXPECT_EQ(store.Value(kApp, "Mine", "Colour"), "teal");
}

TEST(QtSettingsFileLines, ALinkedFileIsWrittenThroughAndStaysALink) {
  const QTemporaryDir folder;
  QtSettingsBacking store(folder.path() + "/config");
  // The path the store uses becomes the link, and the file it points to lies outside the store's
  // folder. Renaming a temporary file onto this path would replace the link by a plain file and
  // leave the real one unchanged.
  const QString link = store.FilePath(kApp);
  const QString real = folder.filePath("dotfiles/cantalo.ini");
  WriteAll(real, "[Options]\nBall=True\n");
  QDir().mkpath(QFileInfo(link).path());
  ASSERT_TRUE(QFile::link(real, link));
  ASSERT_TRUE(store.SetValue(kApp, "Options", "Ball", "False").Ok());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
  EXPECT_EQ(ReadAll(real), QByteArray("[Options]\nBall=False\n"));
  EXPECT_EQ(store.Value(kApp, "Options", "Ball"), "False");
}

// A named pipe where the user's settings file should be: the first read
// must neither wait for a writer nor read it. A read still waiting after
// ten seconds is woken by writing to the pipe, and the test fails.
TEST(QtSettingsFileLines, APipeInPlaceOfTheUsersFileGivesTheDefaultsAtOnce) {
  const QTemporaryDir folder;
  const QByteArray before = qgetenv("XDG_CONFIG_HOME");
  // A backing made without a folder uses the user's configuration folder, so the variable moves it
  // into the temporary one. It has to be set before the thread below starts.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
  const QString path = folder.path() + "/Cantalo/Cantalo Player 1.5.ini";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // The read runs on a thread of its own, because a blocked open could not be timed out from the
  // thread it blocks.
  auto read = std::async(std::launch::async, [] {
    const QtSettingsBacking store;
    return std::make_pair(store.Value(kApp, "Options", "Ball"),
                          store.ReadProblem(kApp));
  });
  const bool answered =
      read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!answered) {
    // O_NONBLOCK keeps this rescue from hanging itself: opening a pipe for writing then fails at
    // once if nobody is reading. If a reader waits, the open lets it go on and the close gives it
    // the end of the file.
    const int writer =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
      ::close(writer);
    }
  }
  // get waits for the thread to finish, so it has to come after the rescue above.
  const auto [value, problem] = read.get();
  EXPECT_TRUE(answered) << "the read waited on the pipe";
  EXPECT_EQ(value, std::nullopt);
  EXPECT_EQ(problem, (path + " is not a file").toStdString());
  // Writing is refused as well, and the pipe is not replaced by a regular file.
  EXPECT_FALSE(
      QtSettingsBacking().SetValue(kApp, "Options", "Ball", "True").Ok());
  EXPECT_FALSE(QFileInfo(path).isFile());
  qputenv("XDG_CONFIG_HOME", before);
}

TEST(QtSettingsFileLines, TheUsersFileIsWhereQSettingsKeepsIt) {
  const QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
  // This object is only asked for its file name; no value is set through it.
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           "Cantalo",
                           QString::fromUtf8(kApp.data(), kApp.size()));
  EXPECT_EQ(QtSettingsBacking().FilePath(kApp), settings.fileName());
}

} // namespace
} // namespace cantalo
