// lexoran-cli with a user's picture folder: --pictures over the built-in pictures, a broken
// picture there said once on stderr, and grab cutting pictures out of a saved game window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/bmp.h"
#include "board/picture_ops.h"
#include "support/reader_scene.h"
#include "unit/cli_runner.h"

namespace lexoran {
namespace {

using testcli::CliResult;
using testcli::RunCli;

class UserPicturesCli : public testcli::SavedWindowTest {
protected:
    UserPicturesCli() : SavedWindowTest("user-pictures") {}
    void SetUp() override {
        std::vector<int> ids{137, 175, 168, 3169, 166};
        for (const auto& s : pictures::kLetterStrips) ids.push_back(s.resourceId);
        ASSERT_NO_FATAL_FAILURE(savePictures(ids));
        // The run's default picture folder and settings lie in the test's own folder.
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        std::ofstream(folder_ / "dict.dat", std::ios::binary) << "cates\r\n";
    }
    std::string defaultFolder() const { return (folder_ / "data/lexoran/pictures").string(); }
    std::string err() const {
        std::ifstream in(folder_ / "err.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    CliResult run(const std::string& args) { return RunCli(args, (folder_ / "err.txt").string()); }
    Point windowPoint(Point fromOrigin) const {
        return {scene_.origin.x + fromOrigin.x, scene_.origin.y + fromOrigin.y};
    }
    std::string at(Point p) const { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

TEST_F(UserPicturesCli, GrabSavesTheExactBoxAtAWindowPointOrFromTheOrigin) {
    scene_.drawBoard({"S", "T", "A", "R", "E", "C", "A", "O", "N", "S",
                      "P", "L", "I", "N", "X", "Y", "Z", "W", "V", "K"});
    const std::string window = savedWindow();

    CliResult r = run("grab 168 " + at(windowPoint({354, -357})) + " " + window);
    ASSERT_EQ(r.status, 0) << err();
    EXPECT_EQ(r.out, defaultFolder() + "/168.bmp\n");
    auto saved = ReadBmpFile(defaultFolder() + "/168.bmp");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bitsPerPixel(), 24);
    EXPECT_TRUE(saved->width() == 95 && saved->height() == 26 &&
                FindImage(*saved, *scene_.pictures.load(168)));

    // From the origin: the OK button's size (35 x 30) at a tile's corner, into --pictures DIR.
    const std::string own = (folder_ / "own").string();
    r = run("--pictures " + own + " grab 166 --origin -10 -227 " + window);
    ASSERT_EQ(r.status, 0) << err();
    EXPECT_EQ(r.out, own + "/166.bmp\n");
    saved = ReadBmpFile(own + "/166.bmp");
    ASSERT_TRUE(saved);
    const CxImage expected =
        scene_.surface().copyBox({windowPoint({-10, -227}).x, windowPoint({-10, -227}).y,
                                  windowPoint({25, -197}).x, windowPoint({25, -197}).y});
    EXPECT_TRUE(saved->width() == 35 && saved->height() == 30 && FindImage(*saved, expected));
}

TEST_F(UserPicturesCli, GrabRefusesWhatItCannotDo) {
    const std::string window = savedWindow();
    struct Case {
        std::string args;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"grab 999 10 10", 2, "no game picture numbered 999"},
        {"grab 168 10", 2, "usage: grab ID"},
        {"grab 168 ten 10", 2, "not a number: 'ten'"},
        {"grab 168 --origin 5", 2, "--origin needs DX and DY"},
        {"grab 168 990 10", 1, "does not lie wholly in the game window"},
        // Corners whose far edge lies past the int limit: a wrapped sum would pass the check.
        {"grab 168 2147483647 0", 1, "does not lie wholly in the game window"},
        {"grab 168 0 2147483600", 1, "does not lie wholly in the game window"},
        {"grab 168 --origin 2147483600 0", 1, "does not lie wholly in the game window"},
        {"grab 168 --origin 0 -2147483648", 1, "does not lie wholly in the game window"},
        {"grab 168", 2, "needs the live screen"},
        {"grab 168 1 1 WINDOW --pictures", 2, "--pictures needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string args = c.args;
        if (const auto w = args.find("WINDOW"); w != std::string::npos)
            args.replace(w, 6, window);
        else
            args += " " + window;
        const CliResult r = run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(err().find(c.said), std::string::npos) << err();
    }
    EXPECT_FALSE(std::filesystem::exists(defaultFolder()));
}

TEST_F(UserPicturesCli, AUsersPictureFindsAGameDrawnOtherwiseAndABrokenOneIsSaidOnce) {
    // The game's New Game button drawn otherwise than ours: not found with our pictures.
    const CxImage otherButton = testart::Pattern(95, 26, 9);
    scene_.draw(otherButton, {354, -357});
    scene_.drawBoard({"C", "A", "T", "E", "S", "F", "G", "H", "I", "J",
                      "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"},
                     32);
    const std::string scan = "scan " + savedWindow() + " --dict " + (folder_ / "dict.dat").string();
    CliResult r = run(scan);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "searching for game area\nFailed to detect letters\n");

    // With that button in the user's folder, and a broken shift marker there, the game is
    // found, the built-in marker still shifts the board, and the broken file is said once.
    const std::filesystem::path own = folder_ / "own";
    std::filesystem::create_directories(own);
    ASSERT_TRUE(WriteBmpFile(otherButton, (own / "168.bmp").string()));
    std::ofstream(own / "137.bmp") << "not a picture";
    r = run("--pictures " + own.string() + " " + scan);
    EXPECT_EQ(r.status, 0) << err();
    EXPECT_EQ(r.out, "CATES\nFGHIJ\nKLMNO\nPQRST\ncates\n");
    EXPECT_EQ(err(), "lexoran-cli: picture " + (own / "137.bmp").string() +
                         " ignored (not a BMP file); the built-in one is used\n");

    // The same folder as lexoran's setting, and --pictures after the command, do the same.
    std::filesystem::create_directories(folder_ / "config/Venmora");
    std::ofstream(folder_ / "config/Venmora/Lexoran Pogo.ini")
        << "[General]\nPicturesFolder=" << own.string() << "\n";
    r = run(scan);
    EXPECT_EQ(r.status, 0) << err();
    EXPECT_EQ(r.out, "CATES\nFGHIJ\nKLMNO\nPQRST\ncates\n");
    // Quoted, as only the toolkit's reader is sure to read, the setting still names the folder.
    std::ofstream(folder_ / "config/Venmora/Lexoran Pogo.ini")
        << "[General]\nOnTop=1\nPicturesFolder=\"" << own.string() << "\"\n";
    r = run(scan);
    EXPECT_EQ(r.status, 0) << err();
    EXPECT_EQ(r.out, "CATES\nFGHIJ\nKLMNO\nPQRST\ncates\n");
    r = run(scan + " --pictures " + (folder_ / "empty").string());
    EXPECT_EQ(r.status, 1);
}

TEST_F(UserPicturesCli, ASettingsFileThatIsNoPlainFileIsPassedOverAtOnce) {
    // The game's button drawn otherwise, found only with the picture of the folder that the
    // settings name.
    const CxImage otherButton = testart::Pattern(95, 26, 9);
    scene_.draw(otherButton, {354, -357});
    scene_.drawBoard({"C", "A", "T", "E", "S", "F", "G", "H", "I", "J",
                      "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"},
                     32);
    const std::filesystem::path own = folder_ / "own";
    std::filesystem::create_directories(own);
    ASSERT_TRUE(WriteBmpFile(otherButton, (own / "168.bmp").string()));
    const std::filesystem::path ini = folder_ / "config/Venmora/Lexoran Pogo.ini";
    const std::string head = "[General]\nPicturesFolder=" + own.string() + "\n";
    // Bounded, so that a run that waits on the file fails (124) instead of hanging.
    const std::string scan = "timeout 20 " LEXORAN_BINARY_DIR "/lexoran-cli scan " + savedWindow() +
                             " --dict " + (folder_ / "dict.dat").string() + " >" +
                             (folder_ / "out.txt").string() + " 2>&1";
    struct Case {
        const char* name;
        std::function<void()> plant;
        int status;  // 0: the setting's folder was used; 1: the default one
    };
    const Case cases[] = {
        {"a plain file", [&] { std::ofstream(ini) << head; }, 0},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }, 1},
        {"a folder", [&] { std::filesystem::create_directory(ini); }, 1},
        {"600 MB, nearly all a hole",
         [&] {
             std::ofstream(ini) << head;
             std::filesystem::resize_file(ini, std::uintmax_t(600) << 20);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(ini.parent_path());
        c.plant();
        const int status = std::system(scan.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        std::filesystem::remove_all(ini);
    }
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(folder, error))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(UserPicturesCli, LearnLettersChecksTheWholeBoardBeforeItSavesAnything) {
    scene_.drawBoard({"C", "B", "",  "E", "S", "QU", "G", "H", "N", "J",
                      "K", "L", "M", "N", "O", "P",  "Q", "R", "S", "T"},
                     32);
    const std::string own = (folder_ / "own").string();
    const std::string learn = "--pictures " + own + " learn-letters " + savedWindow() + " ";
    struct Case {
        const char* typed;
        const char* said;
    };
    const Case cases[] = {
        {"ZB.ES/[QU]GHNJ/KLMNO/PQRST", "row 1, column 1 reads as C but is typed Z"},
        {"CBXES/[QU]GHNJ/KLMNO/PQRST", "row 1, column 3 is blank but is typed X"},
        {"CB.ES/QGHNJ/KLMNO/PQRST", "row 2, column 1 reads as [QU] but is typed Q"},
        {"CB.E./[QU]GHNJ/KLMNO/PQRST", "row 1, column 5 reads as S but is typed a blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const CliResult r = run(learn + c.typed);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(err().find(c.said), std::string::npos) << err();
        EXPECT_NE(err().find("nothing was saved"), std::string::npos) << err();
        EXPECT_EQ(FilesIn(own), std::vector<std::string>{});
    }
    const CliResult r = run(learn + "CB.ES/[QU]GHNJ/KLMNO/PQRST");
    EXPECT_EQ(r.status, 0) << err();
    EXPECT_NE(r.out.find("read back: CB.ES/[QU]GHNJ/KLMNO/PQRST (as typed)"), std::string::npos)
        << r.out;
}

TEST_F(UserPicturesCli, LearnLettersSavesEveryStripOrNone) {
    // The U strip is the widest: a limit on a file's size that stops it lets the narrower
    // strips through, as a disk that fills up part way would.
    scene_.drawBoard({"C", "B", "",  "E", "S", "QU", "G", "H", "U", "J",
                      "K", "L", "M", "N", "O", "P",  "Q", "R", "S", "T"},
                     32);
    const std::filesystem::path own = folder_ / "own";
    std::filesystem::create_directories(own);
    const std::string before = (own / "139.bmp").string();
    ASSERT_TRUE(WriteBmpFile(SolidImage(127, 47, {1, 2, 3}), before));
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string old = bytesOf(before);
    const std::string learn = "--pictures " + own.string() + " learn-letters " + savedWindow() +
                              " CB.ES/[QU]GHUJ/KLMNO/PQRST";
    // 40 blocks of 512 bytes: room for a strip up to 144 pixels wide, not for U's 148.
    const std::string limited =
        "sh -c \"trap '' XFSZ; ulimit -f 40; exec " LEXORAN_BINARY_DIR "/lexoran-cli " + learn +
        "\" >" + (folder_ / "out.txt").string() + " 2>" + (folder_ / "err.txt").string();
    const int status = std::system(limited.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << err();
    EXPECT_NE(err().find("159.bmp"), std::string::npos) << err();
    EXPECT_NE(err().find("nothing was saved"), std::string::npos) << err();
    EXPECT_EQ(FilesIn(own), std::vector<std::string>{"139.bmp"});
    EXPECT_EQ(bytesOf(before), old);

    const CliResult r = run(learn);
    EXPECT_EQ(r.status, 0) << err();
    EXPECT_GT(FilesIn(own).size(), 15u);
}

}  // namespace
}  // namespace lexoran
