// lexoran-cli's reading of the settings file without the toolkit: on every file it answers for,
// it reads the PicturesFolder setting exactly as lexoran's own reader does; the files it leaves
// to that reader are the ones whose shape it can't be sure of.
#include "cli/settings_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "settings/settings_store.h"

namespace lexoran::test {
namespace {

using cli::PlainRead;

// Each row is one whole settings file. `plain` says whether ReadPlainIniValue should give an
// answer (anything but kNotPlain) or hand the file back. `name` is streamed into every failure so
// the failing row can be found.
struct Case {
    const char* name;
    std::string text;
    bool plain;  // the plain reading answers for it
};

// Builds an absolute path exactly `length` characters long: a '/' followed by 'p's. For example,
// Long(4) is "/ppp". The table uses it at kMaxPathLength and at one past it to test the edge of
// the limit.
std::string Long(std::size_t length) {
    std::string path(length, 'p');
    path.front() = '/';
    return path;
}

// The setting as lexoran reads it from `text`.
std::string ReadByToolkit(const QTemporaryDir& dir, const std::string& text) {
    // Truncate makes the file hold exactly `text` and nothing more. SettingsStore then fills a
    // default-built Settings, so a file without the key returns whatever PicturesFolder is by
    // default.
    const QString path = dir.filePath("settings.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
    file.close();
    Settings settings;
    SettingsStore(path).ReadSettings(settings);
    return settings.PicturesFolder;
}

class PlainSettings : public testing::TestWithParam<Case> {};

TEST_P(PlainSettings, AnswerAsLexoranReadsOrLeaveItToTheToolkit) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string value = "untouched";
    const PlainRead read = cli::ReadPlainIniValue(c.text, "PicturesFolder", kMaxPathLength, value);
    // The plain reader must decline exactly the rows marked not plain and answer every other row.
    // Either mismatch fails the test before the toolkit is consulted.
    ASSERT_EQ(read != PlainRead::kNotPlain, c.plain) << c.name;
    if (read == PlainRead::kNotPlain)
        return;
    // If the reader answers but reports no value, the expectation is the empty string, whatever is
    // still in `value`. In that case the toolkit must also yield an empty setting for the
    // comparison to pass.
    const std::string plain = read == PlainRead::kValue ? value : std::string();
    EXPECT_EQ(plain, ReadByToolkit(dir, c.text)) << c.name;
}

// Rows marked true include a path one past the limit and a key in another case, where the plain
// reader must still agree with the toolkit. The false rows cover quoting, lists, escapes, typed
// values, comments, CRLF line ends, padding around '=', repeated keys or sections, a lower-case
// section name, an encoded key, a broken header, a stray line and non-ASCII bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainSettings,
    testing::Values(
        Case{"a path", "[General]\nOnTop=1\nPicturesFolder=/home/u/pics\n", true},
        Case{"spaces inside", "[General]\nPicturesFolder=/home/u/My Pictures\n", true},
        Case{"keys before any header", "PicturesFolder=/a\nOnTop=0\n", true},
        Case{"other sections around it",
             "[General]\nOnTop=1\nPicturesFolder=/a\n\n[Sites]\nPicturesFolder=/b\nMaker=m\n",
             true},
        Case{"only in another section", "[General]\nOnTop=1\n[Sites]\nPicturesFolder=/b\n", true},
        Case{"no top-level value at all", "[Sites]\nMaker=m\n", true},
        Case{"an empty file", "", true},
        Case{"an empty value", "[General]\nPicturesFolder=\nOnTop=1\n", true},
        Case{"no newline at the end", "[General]\nPicturesFolder=/a", true},
        Case{"the longest path", "[General]\nPicturesFolder=" + Long(kMaxPathLength) + "\n", true},
        Case{"a path too long", "[General]\nPicturesFolder=" + Long(kMaxPathLength + 1) + "\n",
             true},
        Case{"another key's case", "[General]\npicturesfolder=/a\n", true},
        Case{"quoted", "[General]\nPicturesFolder=\"/a b\"\n", false},
        Case{"a list", "[General]\nPicturesFolder=/a,/b\n", false},
        Case{"escaped", "[General]\nPicturesFolder=/a\\\\b\n", false},
        Case{"a typed value", "[General]\nPicturesFolder=@Invalid()\n", false},
        Case{"a comment", "; mine\n[General]\nPicturesFolder=/a\n", false},
        Case{"Windows line ends", "[General]\r\nPicturesFolder=/a\r\n", false},
        Case{"a space at the start", "[General]\nPicturesFolder= /a\n", false},
        Case{"spaces around '='", "[General]\nPicturesFolder = /a\n", false},
        Case{"twice", "[General]\nPicturesFolder=/a\nPicturesFolder=/b\n", false},
        Case{"the section twice", "[General]\nPicturesFolder=/a\n[S]\nK=1\n[General]\nOnTop=1\n",
             false},
        Case{"keys then [General]", "PicturesFolder=/a\n[General]\nPicturesFolder=/b\n", false},
        Case{"[general] in small letters", "[general]\nPicturesFolder=/a\n", false},
        Case{"an escaped key", "[General]\nPictures%46older=/a\n", false},
        Case{"a header not closed", "[General\nPicturesFolder=/a\n", false},
        Case{"a line without '='", "[General]\nPicturesFolder=/a\nstray\n", false},
        Case{"letters beyond ASCII", "[General]\nPicturesFolder=/h\xc3\xa9/p\n", false}));

// This is a round trip: the file SettingsStore writes from scratch must itself be plain, and it
// must give back the same PicturesFolder, spaces included.
TEST(PlainSettings, WhatLexoranWritesIsPlain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("written.ini");
    Settings settings;
    settings.DictPath = "/usr/share/lexoran/dictionary.dat";
    settings.PicturesFolder = "/home/user/My Pictures/game";
    SettingsStore(path).LoadSettings(settings);  // no file yet: writes them all
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    std::string value;
    // The written file's text is streamed on failure so its shape can be inspected.
    EXPECT_EQ(cli::ReadPlainIniValue(text.toStdString(), "PicturesFolder", kMaxPathLength, value),
              PlainRead::kValue)
        << text.toStdString();
    EXPECT_EQ(value, settings.PicturesFolder);
}

}  // namespace
}  // namespace lexoran::test
