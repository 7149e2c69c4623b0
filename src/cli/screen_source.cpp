#include "cli/screen_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/command.h"
#include "cli/desktop_option.h"
#include "cli/messages.h"
#include "cli/screenshot.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran::cli {

std::unique_ptr<ScreenSource> OpenScreenSource(std::vector<std::string>& args, std::string& error) {
    std::string image;
    std::string bitmaps = ExecutableFolder() + "/bitmaps";
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--image" || args[i] == "--bitmaps") {
            if (i + 1 >= args.size()) {
                error = args[i] + " needs a value";
                return nullptr;
            }
            (args[i] == "--image" ? image : bitmaps) = args[i + 1];
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    args = rest;

    // Without its pictures nothing would ever be found; say so rather than report the game
    // as not found.
    struct stat folder {};
    const bool exists = ::stat(bitmaps.c_str(), &folder) == 0;
    if (!exists || !S_ISDIR(folder.st_mode)) {
        const bool missing = !exists && (errno == ENOENT || errno == ENOTDIR);
        error = "no pictures folder " + Shown(bitmaps) +
                (missing  ? ": it does not exist"
                 : exists ? ": it is not a folder"
                          : "");
        return nullptr;
    }

    auto source = std::make_unique<ScreenSource>();
    source->pictures = std::make_unique<RunPictures>(bitmaps, UserPicturesFolderForRun());
    if (!image.empty()) {
        const auto shot = LoadScreenshot(image, error);
        if (!shot)
            return nullptr;
        // The window stands at the screen's top-left corner, wholly on a screen big enough,
        // titled and classed like a browser showing the game, and not in front (so no zoom
        // reset is ever due).
        auto fake = std::make_unique<FakeDesktop>(std::max(shot->width(), 1920),
                                                  std::max(shot->height(), 1080));
        fake->addWindow("Screenshot - in word craft", "Chrome_WidgetWin_1",
                        {0, 0, shot->width(), shot->height()}, 0, 0, &*shot);
        source->desktop = std::move(fake);
        return source;
    }
#ifdef LEXORAN_HAVE_X11
    std::string whyNot;
    source->desktop = OpenRunDesktop(*source->pictures, &whyNot);
    if (!source->desktop) {
        error = whyNot;
        return nullptr;
    }
    return source;
#else
    error = "this build has no X11 desktop; use --image FILE";
    return nullptr;
#endif
}

}  // namespace lexoran::cli
