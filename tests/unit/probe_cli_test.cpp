#include <gtest/gtest.h>

#include <string>

#include "support/reader_scene.h"
#include "unit/cli_runner.h"

namespace lexoran {
namespace {

using testcli::CliResult;
using testcli::RunCli;

// A saved window and the pictures of a scene, as files the command reads.
class ProbeCommand : public testcli::SavedWindowTest {
protected:
    ProbeCommand() : SavedWindowTest("probe") {}
    void SetUp() override { savePictures({137, 175, 168, 3169, 191, 166, 3167, 176, 170, 171}); }

    CliResult Probe() { return RunCli("probe " + savedWindow()); }
};

TEST_F(ProbeCommand, PrintsEveryProbesAnswerForASavedWindow) {
    scene_.drawPicture(pictures::kOk, {130, -10});
    scene_.drawPicture(pictures::kPlayAgain, {100, -140});
    const CliResult r = Probe();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "PlayAgain yes\nOk yes\nOkSecond no\nBonusRound no\nNewGame yes\nLetsBegin no\n"
              "Busy no\n");
}

TEST_F(ProbeCommand, SaysSoWhenTheGameIsNotInTheWindow) {
    scene_.fill({354, -357, 449, -331}, testart::kTable);
    const CliResult r = Probe();
    EXPECT_EQ(r.status, 1);
    // A window just found still awaits its zoom reset, hence the small s.
    EXPECT_EQ(r.out, "searching for game area\n");
}

TEST_F(ProbeCommand, RejectsAMissingScreenshot) {
    const CliResult r = RunCli("probe --image " + (folder_ / "none.bmp").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot read the screenshot"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lexoran
