/*
 * Tests how SettingsStore reads and writes an INI settings file in a temporary folder, and how
 * missing paths fall back to defaults. A table of cases writes raw file text to disk, loads it
 * over known defaults and compares each field with those defaults plus the case's own edits. The
 * other tests check several behaviours: saving reaches the disk only once a file exists, and
 * loading creates that file; a first start writes every name; changed fires on each save; an
 * unwritable folder leaves the defaults in place; and a default path is chosen beside the program
 * or in the installed folder.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

namespace lexoran::test {
namespace {

// One table row: a name shown in failure messages, the bytes written to disk, and an edit applied
// to a copy of the defaults to form the expected result.
struct LoadCase {
    const char* name;
    std::string fileText;                   // the settings file as a user's disk holds it
    std::function<void(Settings&)> expect;  // what changes from the defaults
};

class SettingsLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(SettingsLoad, ReadsWhatItCanAndKeepsTheDefaultsForTheRest) {
    const LoadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The size is given explicitly so that the corrupt case's embedded NUL byte, and the bytes
    // after it, reach the file.
    file.write(c.fileText.data(), qint64(c.fileText.size()));
    file.close();

    Settings loaded;
    // DictPath starts non-empty so that cases whose path is rejected can show the old value is
    // kept, rather than matching an empty default.
    loaded.DictPath = "/default/dictionary.dat";
    // The copy is taken before loading, so every field a case does not edit must come out equal to
    // its value before the load.
    Settings expected = loaded;
    c.expect(expected);
    SettingsStore(path).LoadSettings(loaded);
    EXPECT_EQ(loaded.OnTop, expected.OnTop) << c.name;
    EXPECT_EQ(loaded.Hint, expected.Hint) << c.name;
    EXPECT_EQ(loaded.MinimizeTray, expected.MinimizeTray) << c.name;
    EXPECT_EQ(loaded.PlaySpeed, expected.PlaySpeed) << c.name;
    EXPECT_EQ(loaded.ComboSel, expected.ComboSel) << c.name;
    EXPECT_EQ(loaded.DictPath, expected.DictPath) << c.name;
    EXPECT_EQ(loaded.PlayOnce, expected.PlayOnce) << c.name;
    EXPECT_EQ(loaded.KeepBoardRich, expected.KeepBoardRich) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLoad,
    testing::Values(
        LoadCase{"a stored 2 is false, a stored 1 true", "[General]\nOnTop=2\nMinimizeTray=1\n",
                 [](Settings& s) {
                     // OnTop defaults to true, so a stored 2 reading as false shows that not every
                     // nonzero value counts as on.
                     s.OnTop = false;
                     s.MinimizeTray = true;
                 }},
        LoadCase{"speeds out of range are taken as stored", "[General]\nPlaySpeed=25\nComboSel=0\n",
                 [](Settings& s) {
                     // No clamping is applied: 25 and 0 are kept exactly as stored.
                     s.PlaySpeed = 25;
                     s.ComboSel = 0;
                 }},
        LoadCase{"word choices: only a stored 1 is on", "[General]\nPlayOnce=2\nKeepBoardRich=1\n",
                 [](Settings& s) {
                     // PlayOnce defaults to true, so a stored 2 turning it off shows that only 1
                     // counts as on.
                     s.PlayOnce = false;
                     s.KeepBoardRich = true;
                 }},
        LoadCase{"a speed of 0 too", "[General]\nPlaySpeed=0\n",
                 [](Settings& s) { s.PlaySpeed = 0; }},
        LoadCase{"words where numbers belong are skipped",
                 "[General]\nOnTop=yes\nPlaySpeed=fast\nHint=0\n",
                 [](Settings& s) { s.Hint = false; }},
        LoadCase{"a list is no path", "[General]\nDictPath=a, b\nOnTop=0\n",
                 [](Settings& s) { s.OnTop = false; }},
        LoadCase{"a path over 1023 bytes is not read",
                 "[General]\nOnTop=0\nDictPath=/" + std::string(1100, 'a') + "\n",
                 [](Settings& s) { s.OnTop = false; }},
        LoadCase{"a path with spaces and commas survives",
                 "[General]\nDictPath=\"/my words, big/list.dat\"\n",
                 [](Settings& s) { s.DictPath = "/my words, big/list.dat"; }},
        LoadCase{"a corrupt file changes nothing",
                 std::string("\x01\x02[General\nOnTop===\n\xff\xfe\0x", 24), [](Settings&) {}},
        LoadCase{"an empty file changes nothing", "", [](Settings&) {}}),
    [](const testing::TestParamInfo<LoadCase>& info) {
        // Test names may hold only letters, digits and underscores, so the index stands in place
        // of the spaced case name; the name still appears in failure messages.
        return "case" + std::to_string(info.index);
    });

TEST(SettingsStore, RoundTripsEveryValueAndSavesOnlyWhereSettingsExist) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    Settings changed;
    changed.OnTop = false;
    changed.Hint = false;
    changed.PlayAgain = false;
    changed.MinimizeTray = true;
    changed.NewGameStuck = false;
    changed.PlayStartup2 = true;
    changed.PlaySpeed = 7;
    changed.ComboSel = 2;
    changed.PlayOnce = false;
    changed.KeepBoardRich = true;
    // The non-ASCII letter checks that the path's UTF-8 bytes survive saving and loading.
    changed.DictPath = "/words/é.dat";
    changed.SoundPath = "/sounds/chime.wav";
    changed.PicturesFolder = "/my pictures";

    // Nothing stored yet: saving writes nothing, loading writes what it has.
    SettingsStore(path).SaveSettings(changed);
    EXPECT_FALSE(QFile::exists(path));
    Settings first;
    SettingsStore(path).LoadSettings(first);
    EXPECT_TRUE(QFile::exists(path));

    // The file now exists, so this save is written to disk.
    SettingsStore(path).SaveSettings(changed);
    Settings back;
    SettingsStore(path).LoadSettings(back);
    EXPECT_EQ(back.OnTop, false);
    EXPECT_EQ(back.Hint, false);
    EXPECT_EQ(back.PlayAgain, false);
    EXPECT_EQ(back.MinimizeTray, true);
    EXPECT_EQ(back.NewGameStuck, false);
    EXPECT_EQ(back.PlayStartup2, true);
    EXPECT_EQ(back.PlaySpeed, 7);
    EXPECT_EQ(back.ComboSel, 2);
    EXPECT_EQ(back.PlayOnce, false);
    EXPECT_EQ(back.KeepBoardRich, true);
    EXPECT_EQ(back.DictPath, "/words/é.dat");
    EXPECT_EQ(back.SoundPath, "/sounds/chime.wav");
    EXPECT_EQ(back.PicturesFolder, "/my pictures");

    Settings onlyPath;
    onlyPath.DictPath = "/other.dat";
    onlyPath.PlaySpeed = 1;
    // SaveDictPath writes DictPath alone: onlyPath carries a PlaySpeed of 1, yet the 7 from the
    // earlier save is read back.
    SettingsStore(path).SaveDictPath(onlyPath);
    SettingsStore(path).LoadSettings(back);
    EXPECT_EQ(back.DictPath, "/other.dat");
    EXPECT_EQ(back.PlaySpeed, 7);
}

// The names a file holds, in the order they stand in it.
QStringList NamesInFile(const QString& path) {
    // Takes the text before the first '=' on each line, so the [General] header and blank lines
    // add nothing; a file that cannot be opened yields an empty list.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QTextStream in(&file);
    for (QString line; in.readLineInto(&line);)
        if (line.contains('='))
            names << line.section('=', 0, 0);
    return names;
}

TEST(SettingsStore, FirstStartWritesEveryDefaultUnderItsName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    Settings fresh;
    // The defaults a fresh Settings holds, which the first load must write out unchanged.
    EXPECT_TRUE(fresh.OnTop);
    EXPECT_TRUE(fresh.Hint);
    EXPECT_TRUE(fresh.PlayAgain);
    EXPECT_FALSE(fresh.MinimizeTray);
    EXPECT_TRUE(fresh.NewGameStuck);
    EXPECT_FALSE(fresh.PlayStartup2);
    EXPECT_EQ(fresh.PlaySpeed, 3);
    EXPECT_EQ(fresh.ComboSel, 6);
    EXPECT_TRUE(fresh.PlayOnce);
    EXPECT_FALSE(fresh.KeepBoardRich);
    EXPECT_TRUE(fresh.DictPath.empty() && fresh.SoundPath.empty() && fresh.PicturesFolder.empty());

    SettingsStore(path).LoadSettings(fresh);
    const QStringList expected = {"ComboSel",     "DictPath",     "Hint",      "KeepBoardRich",
                                  "MinimizeTray", "NewGameStuck", "OnTop",     "PicturesFolder",
                                  "PlayAgain",    "PlayOnce",     "PlaySpeed", "PlayStartup2",
                                  "SoundPath"};
    QStringList names = NamesInFile(path);
    // Sorting makes the check independent of the order in which the store writes keys; an extra or
    // duplicated key still makes the lists differ.
    names.sort();
    EXPECT_EQ(names, expected);
    const QSettings stored(path, QSettings::IniFormat);
    EXPECT_EQ(stored.value("ComboSel").toInt(), 6);
    // Booleans are stored as the integers 0 and 1, which is the form the load cases parse.
    EXPECT_EQ(stored.value("MinimizeTray").toInt(), 0);
    EXPECT_EQ(stored.value("OnTop").toInt(), 1);
    EXPECT_EQ(stored.value("PlayOnce").toInt(), 1);
    EXPECT_EQ(stored.value("KeepBoardRich").toInt(), 0);
}

TEST(SettingsStore, ReadingAloneWritesNothingAndEverySaveSaysChanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    Settings settings;
    // Unlike LoadSettings, ReadSettings does not create the file when none exists.
    SettingsStore(path).ReadSettings(settings);
    EXPECT_FALSE(QFile::exists(path));

    SettingsStore store(path);
    QSignalSpy changed(&store, &SettingsStore::changed);
    settings.PlaySpeed = 9;
    store.SaveSettings(settings);  // no file yet: the change holds for this run only
    // changed fires even though nothing reached the disk.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(QFile::exists(path));

    store.LoadSettings(settings);
    settings.PicturesFolder = "/own/pictures";
    store.SaveSettings(settings);
    store.SaveDictPath(settings);
    // One signal from the first save plus one each from SaveSettings and SaveDictPath: going from
    // 1 to 3 shows that LoadSettings emits none.
    EXPECT_EQ(changed.count(), 3);
    Settings read;
    SettingsStore(path).ReadSettings(read);
    EXPECT_EQ(read.PicturesFolder, "/own/pictures");
    // The 9 comes from the save made after LoadSettings had created the file.
    EXPECT_EQ(read.PlaySpeed, 9);
}

TEST(SettingsStore, AnUnwritableFolderLeavesTheDefaultsQuietly) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings would live under a plain file: nothing can be created there, even as root.
    const QString path = dir.filePath("file/settings.ini");
    Settings settings;
    SettingsStore(path).LoadSettings(settings);
    SettingsStore(path).SaveSettings(settings);
    // Neither the load nor the save can create the file beneath a plain file.
    EXPECT_FALSE(QFile::exists(path));
    // The failed load leaves the in-memory defaults as they were.
    EXPECT_EQ(settings.PlaySpeed, 3);
    EXPECT_TRUE(settings.OnTop);
}

TEST(SettingsPaths, MissingFilesFallBackToTheDefaultsBesideTheProgram) {
    QTemporaryDir exe;
    QTemporaryDir installed;
    // An empty file is enough, since only its existence decides the default.
    QFile(installed.filePath("dictionary.dat")).open(QIODevice::WriteOnly);
    // No word list beside the program: the installed data folder serves.
    DefaultPaths defaults = DefaultPathsFor(exe.path(), installed.path());
    EXPECT_EQ(defaults.dictPath, (installed.path() + "/dictionary.dat").toStdString());
    QFile(exe.filePath("dictionary.dat")).open(QIODevice::WriteOnly);
    // With a copy beside the program as well, that one wins over the installed folder.
    defaults = DefaultPathsFor(exe.path(), installed.path());
    EXPECT_EQ(defaults.dictPath, (exe.path() + "/dictionary.dat").toStdString());

    Settings settings;
    settings.DictPath = "/no/such/list.dat";
    settings.SoundPath = defaults.dictPath;  // exists, so it stays
    FallBackToDefaultPaths(settings, defaults);
    // The missing DictPath is replaced by the default, while the SoundPath that exists is kept.
    EXPECT_EQ(settings.DictPath, defaults.dictPath);
    EXPECT_EQ(settings.SoundPath, defaults.dictPath);
}

}  // namespace
}  // namespace lexoran::test
