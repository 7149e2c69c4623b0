#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A saved window and the pictures of a scene, as files the command reads.
class ProbeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lexoran-probe-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "bitmaps");
        for (int id : {137, 175, 168, 3169, 191, 166, 3167, 176, 170, 171}) {
            ASSERT_TRUE(
                WriteBmpFile(*scene_.pictures.load(id),
                             (folder_ / "bitmaps" / (std::to_string(id) + ".bmp")).string()));
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    Result Probe() {
        const std::string shot = (folder_ / "window.bmp").string();
        EXPECT_TRUE(WriteBmpFile(scene_.surface(), shot));
        return Cli("probe --image " + shot + " --bitmaps " + (folder_ / "bitmaps").string());
    }

    fs::path folder_;
    testart::Scene scene_;
};

TEST_F(ProbeCommand, PrintsEveryProbesAnswerForASavedWindow) {
    scene_.drawPicture(pictures::kOk, {130, -10});
    scene_.drawPicture(pictures::kPlayAgain, {100, -140});
    const Result r = Probe();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "PlayAgain yes\nOk yes\nOkSecond no\nBonusRound no\nNewGame yes\nLetsBegin no\n"
              "Busy no\n");
}

TEST_F(ProbeCommand, SaysSoWhenTheGameIsNotInTheWindow) {
    scene_.fill({354, -357, 449, -331}, testart::kTable);
    const Result r = Probe();
    EXPECT_EQ(r.status, 1);
    // A window just found still awaits its zoom reset, hence the small s.
    EXPECT_EQ(r.out, "searching for game area\n");
}

TEST_F(ProbeCommand, RejectsAMissingScreenshot) {
    const Result r = Cli("probe --image " + (folder_ / "none.bmp").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot read the screenshot"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lexoran
