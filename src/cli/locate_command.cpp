// lexoran-cli locate: finds the game window and the game in it, as the play cycle would.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "cli/command.h"
#include "cli/desktop_option.h"
#include "cli/messages.h"
#include "cli/user_pictures.h"

namespace lexoran::cli {
namespace {

#ifdef LEXORAN_HAVE_X11
// When the browser is the active window the first call only starts its zoom-reset clock, so
// we wait that out, call again (which sends Control+0 and searches at once, usually before the
// page has been drawn at its new zoom) and give it one last look a moment later. Run from a
// terminal the terminal is in front, no key is ever due, and one call is all there is.
// Either way the command ends within about 3.5 s.
constexpr int kRedrawWaitMs = 300;

bool LocateWithZoomReset(Desktop& desktop, GameLocator& locator) {
    if (locator.LocateGame())
        return true;
    const WindowId window = locator.gameWindow();
    if (!window || !locator.zoomResetPending() || desktop.foregroundWindow() != window) {
        return false;
    }
    desktop.sleep(int(GameLocator::kZoomResetDelayMs));
    if (locator.LocateGame())
        return true;
    if (locator.gameWindow() != window || locator.zoomResetPending())
        return false;
    desktop.sleep(kRedrawWaitMs);
    return locator.LocateGame();
}
#endif

int RunLocate(const std::vector<std::string>& args) {
    std::string site = kDefaultSiteDomainSuffix;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--site" && i + 1 < args.size()) {
            site = args[++i];
        } else {
            std::fprintf(stderr, "lexoran-cli locate: unexpected argument %s\n",
                         Shown(args[i]).c_str());
            return 2;
        }
    }
#ifdef LEXORAN_HAVE_X11
    // The first line is the status the window would show, the second says why.
    std::string whyNot;
    const auto runPictures = DefaultRunPictures();
    const PictureSource& pictures = *runPictures;
    const auto desktop = OpenRunDesktop(pictures, &whyNot);
    if (!desktop) {
        std::printf("Game Window not found\n%s\n", Printable(whyNot, 1000).c_str());
        return 1;
    }
    std::string status;
    GameLocator locator(
        *desktop, pictures, [&status](const std::string& text) { status = text; }, site);
    if (!LocateWithZoomReset(*desktop, locator)) {
        std::printf("%s\n", status.c_str());
        if (!locator.whyNotFound().empty())
            std::printf("%s\n", Printable(locator.whyNotFound(), 1000).c_str());
        return 1;
    }
    const auto window = desktop->window(locator.gameWindow());
    if (!window) {
        std::printf("Game Window not found\n");
        return 1;
    }
    // The class may come as several names (for X11 the class, then the instance) on lines of
    // their own; one line reads better.
    std::string windowClass = window->windowClass;
    std::replace(windowClass.begin(), windowClass.end(), '\n', ' ');
    const Point origin = locator.gameOrigin();
    std::printf("window: 0x%llx\ntitle: %s\nclass: %s\norigin: %d %d\n",
                static_cast<unsigned long long>(window->id), Printable(window->title, 1000).c_str(),
                Printable(windowClass, 1000).c_str(), origin.x, origin.y);
    return FinishOutput("locate");
#else
    (void)site;
    std::fprintf(stderr, "lexoran-cli locate: this build has no X11 desktop\n");
    return 1;
#endif
}

const Command kLocate{"locate",
                      "  locate [--site SUFFIX]\n"
                      "      Finds the game window and the game's origin in it, and prints the\n"
                      "      window, its title and class and the origin. When it cannot, prints\n"
                      "      the status the window would show and, on a second line, why.\n"
                      "      --site SUFFIX  the game site's domain, as .example.org",
                      RunLocate};

}  // namespace
}  // namespace lexoran::cli
