/*
 * Tests the scan command end to end: the fixture saves a drawn game window, the pictures it needs
 * and a six-word list into the test folder, then each test runs the command and checks its exit
 * status and output. That output is four board rows, '.' for a tile with no letter and brackets
 * for two-letter tiles, followed by the list's words the board allows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/png.h"
#include "support/reader_scene.h"
#include "unit/cli_runner.h"

namespace lexoran {
namespace {

using testcli::CliResult;
using testcli::RunCli;

// A saved window, the pictures and a word list, as files the scan command reads.
class ScanCommand : public testcli::SavedWindowTest {
protected:
    ScanCommand() : SavedWindowTest("scan") {}
    void SetUp() override {
        std::vector<int> ids{137, 175, 168, 3169};
        // The window's ids are joined by the id of every letter strip, so the reader has each
        // picture it looks for.
        for (const auto& s : pictures::kLetterStrips) ids.push_back(s.resourceId);
        ASSERT_NO_FATAL_FAILURE(savePictures(ids));
        // The list is written in binary with CRLF line ends, so the bytes reach the file
        // unchanged.
        std::ofstream(folder_ / "dict.dat", std::ios::binary)
            << "cats\r\nplane\r\nquarts\r\nstare\r\nstone\r\nstore\r\n";
    }

    CliResult Scan() {
        return RunCli("scan " + savedWindow() + " --dict " + (folder_ / "dict.dat").string());
    }
};

TEST_F(ScanCommand, PrintsTheBoardReadFromASavedWindowAndItsWords) {
    scene_.drawBoard({"S", "T", "A!", "R", "E",  //
                      "C", "A", "O",  "N", "S",  //
                      "P", "L", "",   "",  "X",  //
                      "Y", "Z", "W",  "V", "K"},
                     32);
    const CliResult r = Scan();
    EXPECT_EQ(r.status, 0) << r.out;
    // Words take one letter per column in order: P(column 0) L(1) A(2, from "A!") N(3) E(4) gives
    // "plane". "cats" is missing because column 3 holds no T.
    EXPECT_EQ(r.out, "STARE\nCAONS\nPL..X\nYZWVK\nplane\nstare\nstone\nstore\n");
}

TEST_F(ScanCommand, ShowsTwoLetterTilesInBrackets) {
    scene_.drawBoard({"QU", "A", "R", "T", "S",  //
                      "#",  "B", "C", "D", "E",  //
                      "F",  "G", "H", "I", "J",  //
                      "K",  "L", "M", "N", "O"});
    const CliResult r = Scan();
    EXPECT_EQ(r.status, 0) << r.out;
    // The "#" tile prints as '.'. "quarts" counts six letters because the QU tile supplies two.
    EXPECT_EQ(r.out, "[QU]ARTS\n.BCDE\nFGHIJ\nKLMNO\nquarts\n");
}

TEST_F(ScanCommand, ReadsAWindowSavedAsPng) {
    // Formats other than BMP are decoded by the part of the program loaded for them.
    scene_.drawBoard({"QU", "A", "R", "T", "S",  //
                      "#",  "B", "C", "D", "E",  //
                      "F",  "G", "H", "I", "J",  //
                      "K",  "L", "M", "N", "O"});
    const std::string shot = (folder_ / "window.png").string();
    ASSERT_TRUE(WritePngFile(scene_.surface(), shot));
    const CliResult r =
        RunCli("scan --image " + shot + " --bitmaps " + (folder_ / "bitmaps").string() +
               " --dict " + (folder_ / "dict.dat").string());
#ifdef LEXORAN_CLI_READS_PNG
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "[QU]ARTS\n.BCDE\nFGHIJ\nKLMNO\nquarts\n");
#else
    // A build without the toolkit reads BMP alone, and says so.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("not a BMP file (this build reads no other format)"), std::string::npos)
        << r.out;
#endif
}

TEST_F(ScanCommand, SaysWhyWhenTheGameIsNotInTheWindow) {
    // Covering this area with the table colour leaves no game to find, so the scan fails with exit
    // status 1.
    scene_.fill({354, -357, 449, -331}, testart::kTable);
    const CliResult r = Scan();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "searching for game area\nFailed to detect letters\n");
}

}  // namespace
}  // namespace lexoran
