// lexoran-cli probe: which of the game's screens and buttons are showing, as the play cycle's
// probes see them, without pressing anything.
#include <cstdio>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "cli/command.h"
#include "cli/messages.h"
#include "cli/screen_source.h"
#include "play/probes.h"

namespace lexoran::cli {
namespace {

// OpenScreenSource takes the options it knows out of its argument list, so it gets a copy;
// anything left in it afterwards is an unexpected argument.
int RunProbe(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::string error;
    const auto source = OpenScreenSource(args, error);
    if (!source) {
        if (!error.empty())
            SayError("probe", error);
        // An error that contains "needs" is treated as a usage error and gives status 2, any other
        // failure 1; a failure with an empty error prints nothing.
        return error.find("needs") != std::string::npos ? 2 : 1;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "lexoran-cli probe: unexpected argument %s\n", Shown(args[0]).c_str());
        return 2;
    }
    std::string status;
    GameLocator locator(*source->desktop, *source->pictures,
                        [&status](const std::string& text) { status = text; });
    // On failure the only output is the last status text the locator reported through the
    // callback.
    if (!locator.LocateGame()) {
        std::printf("%s\n", status.c_str());
        return 1;
    }
    // Clicking is turned off right after construction, so the probes only look at the screen.
    ScreenProbes probes(locator, /*playAgain=*/false);
    probes.setClicking(false);
    // The initializers run in the order listed, so each probe runs once, in this order, before
    // anything is printed.
    const struct {
        const char* name;
        bool yes;
    } answers[] = {
        {"PlayAgain", probes.ProbePlayAgain(locator.playAgainCorner())},
        {"Ok", probes.ProbeOk()},
        {"OkSecond", probes.ProbeOkSecond()},
        {"BonusRound", probes.ProbeBonusRound()},
        {"NewGame", probes.ProbeNewGame()},
        {"LetsBegin", probes.ProbeLetsBegin()},
        {"Busy", probes.ProbeBusy()},
    };
    for (const auto& a : answers) std::printf("%s %s\n", a.name, a.yes ? "yes" : "no");
    return FinishOutput("probe");
}

const Command kProbe{"probe",
                     "  probe [--image FILE] [--bitmaps DIR]\n"
                     "      Prints each of the game-screen probes (PlayAgain, Ok, OkSecond,\n"
                     "      BonusRound, NewGame, LetsBegin, Busy) with yes or no. Clicks nothing.",
                     RunProbe};

}  // namespace
}  // namespace lexoran::cli
