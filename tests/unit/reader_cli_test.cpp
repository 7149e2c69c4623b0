#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/bmp.h"
#include "unit/reader_scene.h"

namespace lexoran {
namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out;
};

Result Cli(const std::string& args) {
    const std::string command = std::string(LEXORAN_BINARY_DIR "/lexoran-cli ") + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    Result result{-1, ""};
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A saved window, the pictures and a word list, as files the scan command reads.
class ScanCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lexoran-scan-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "bitmaps");
        std::vector<int> ids{137, 175, 168, 3169};
        for (const auto& s : pictures::kLetterStrips) ids.push_back(s.resourceId);
        for (const int id : ids) {
            ASSERT_TRUE(WriteBmpFile(*scene_.pictures.load(id),
                                     (folder_ / "bitmaps" / (std::to_string(id) + ".bmp")).string()));
        }
        std::ofstream(folder_ / "dict.dat", std::ios::binary)
            << "cats\r\nplane\r\nquarts\r\nstare\r\nstone\r\nstore\r\n";
    }
    void TearDown() override { fs::remove_all(folder_); }

    Result Scan() {
        const std::string shot = (folder_ / "window.bmp").string();
        EXPECT_TRUE(WriteBmpFile(scene_.surface(), shot));
        return Cli("scan --image " + shot + " --bitmaps " + (folder_ / "bitmaps").string() +
                   " --dict " + (folder_ / "dict.dat").string());
    }

    fs::path folder_;
    testart::Scene scene_;
};

TEST_F(ScanCommand, PrintsTheBoardReadFromASavedWindowAndItsWords) {
    scene_.drawBoard({"S", "T", "A!", "R", "E",  //
                      "C", "A", "O",  "N", "S",  //
                      "P", "L", "",   "",  "X",  //
                      "Y", "Z", "W",  "V", "K"},
                     32);
    const Result r = Scan();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "STARE\nCAONS\nPL..X\nYZWVK\nplane\nstare\nstone\nstore\n");
}

TEST_F(ScanCommand, ShowsTwoLetterTilesInBrackets) {
    scene_.drawBoard({"QU", "A", "R", "T", "S",  //
                      "#",  "B", "C", "D", "E",  //
                      "F",  "G", "H", "I", "J",  //
                      "K",  "L", "M", "N", "O"});
    const Result r = Scan();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "[QU]ARTS\n.BCDE\nFGHIJ\nKLMNO\nquarts\n");
}

TEST_F(ScanCommand, SaysWhyWhenTheGameIsNotInTheWindow) {
    scene_.fill({354, -357, 449, -331}, testart::kTable);
    const Result r = Scan();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "searching for game area\nFailed to detect letters\n");
}

}  // namespace
}  // namespace lexoran
