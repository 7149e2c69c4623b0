#include "board/game_locator_reason.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_ids.h"
#include "board/window_pictures.h"

namespace lexoran {
namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool TitleHas(const std::string& title, const std::vector<std::string>& wanted) {
    for (const std::string& part : wanted) {
        const auto it = std::search(title.begin(), title.end(), part.begin(), part.end(),
                                    [](char a, char b) { return Fold(a) == Fold(b); });
        if (it == title.end() && !part.empty())
            return false;
    }
    return !title.empty();
}

// The title search over every window, seen or not, in the order of the search list.
std::optional<WindowInfo> AnyMatch(const std::vector<WindowInfo>& windows,
                                   const std::vector<std::vector<std::string>>& searchList) {
    for (const auto& wanted : searchList) {
        for (const WindowInfo& w : windows) {
            if (TitleHas(w.title, wanted))
                return w;
        }
    }
    return std::nullopt;
}

// Both browsers open as native Wayland windows when they can; each has its own way to be told
// to run under XWayland instead.
const char* kWaylandHint =
    "a Wayland session: a browser that runs as a native Wayland window cannot be seen or "
    "clicked from X; start it under XWayland: chromium --ozone-platform=x11, or "
    "MOZ_ENABLE_WAYLAND=0 firefox";

std::string Quoted(const std::string& title) {
    std::string shown = title.size() > 60 ? title.substr(0, 57) + "..." : title;
    return "\"" + shown + "\"";
}

struct Patch {
    int count = 0;
    Box box;
};

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(int(a.red) - int(b.red)) <= tolerance &&
           std::abs(int(a.green) - int(b.green)) <= tolerance &&
           std::abs(int(a.blue) - int(b.blue)) <= tolerance;
}

// The largest 4-connected patch of pixels within `tolerance` of `colour`.
Patch LargestPatch(const CxImage& image, Rgb colour, int tolerance) {
    const int w = image.width();
    const int h = image.height();
    std::vector<std::uint8_t> state(std::size_t(w) * std::size_t(h), 0);  // 1: in colour, 2: seen
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (Near(image.colourAt(x, y), colour, tolerance))
                state[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
        }
    }
    Patch best;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (state[std::size_t(start)] != 1)
            continue;
        Patch patch;
        patch.box = {w, h, -1, -1};
        stack.assign(1, start);
        state[std::size_t(start)] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w;
            const int y = at / w;
            ++patch.count;
            patch.box.left = std::min(patch.box.left, x);
            patch.box.top = std::min(patch.box.top, y);
            patch.box.right = std::max(patch.box.right, x + 1);
            patch.box.bottom = std::max(patch.box.bottom, y + 1);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int k = n[1] * w + n[0];
                if (state[std::size_t(k)] == 1) {
                    state[std::size_t(k)] = 2;
                    stack.push_back(k);
                }
            }
        }
        if (patch.count > best.count)
            best = patch;
    }
    return best;
}

Rgb MostCommonColour(const CxImage& image) {
    // Counted as runs of a sorted list: a picture is a few thousand pixels, and a map of
    // colours would make a node for each new one.
    std::vector<std::uint32_t> colours;
    colours.reserve(std::size_t(std::max(0, image.width())) * std::max(0, image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.colourAt(x, y);
            colours.push_back(std::uint32_t(c.red) | std::uint32_t(c.green) << 8 |
                              std::uint32_t(c.blue) << 16);
        }
    }
    std::sort(colours.begin(), colours.end());
    // The lowest colour among equally common ones, as before.
    std::uint32_t best = 0;
    std::ptrdiff_t most = -1;
    for (auto run = colours.begin(); run != colours.end();) {
        const auto end = std::upper_bound(run, colours.end(), *run);
        if (end - run > most) {
            most = end - run;
            best = *run;
        }
        run = end;
    }
    return {std::uint8_t(best & 0xff), std::uint8_t(best >> 8 & 0xff), std::uint8_t(best >> 16)};
}

}  // namespace

std::string WhyNoGameWindow(Desktop& desktop,
                            const std::vector<std::vector<std::string>>& searchList) {
    const std::string unavailable = desktop.unavailableReason();
    if (!unavailable.empty())
        return unavailable;
    const std::vector<WindowInfo> windows = desktop.windows();
    if (const auto match = AnyMatch(windows, searchList)) {
        const std::string title = Quoted(match->title);
        // Asked first: a window manager marks a window of another workspace hidden too.
        if (desktop.onOtherWorkspace(match->id))
            return "the game's window " + title + " is on another workspace: bring it here";
        if (match->minimised)
            return "the game's window " + title + " is minimised: restore it";
        return "the game's window " + title + " is hidden";
    }
    const bool browser = std::any_of(windows.begin(), windows.end(), [](const WindowInfo& w) {
        return IsBrowserClass(w.windowClass);
    });
    if (!browser) {
        return desktop.waylandSession()
                   ? std::string("no browser window to be seen: this is ") + kWaylandHint
                   : "no browser window is open";
    }
    std::string why =
        "no browser window shows the game (a title with \"" +
        (searchList.empty() || searchList[0].empty() ? std::string() : searchList[0][0]) + "\")";
    if (desktop.waylandSession())
        why += "; this is " + std::string(kWaylandHint);
    return why;
}

std::optional<double> EstimatePictureScale(const CxImage& screen, const CxImage& picture) {
    if (picture.width() <= 0 || picture.height() <= 0 || screen.width() <= 0)
        return std::nullopt;
    const Rgb body = MostCommonColour(picture);
    const Patch own = LargestPatch(picture, body, 0);
    // A scaled drawing mixes colours at the edges only; a small tolerance keeps the inside.
    const Patch seen = LargestPatch(screen, body, 6);
    if (own.count < 20 || seen.count < own.count / 2)
        return std::nullopt;
    // The width of the patch: thin parts of it (a line between two other colours) may vanish
    // in the blur, which makes its height a poor measure, but the patch spans the picture's
    // width along its whole length.
    const double scale = double(seen.box.width()) / own.box.width();

    // Is it the picture? Drawn back at its own size from where the patch puts it, most of its
    // pixels must be near the picture's. Positions around that, as the blur moves the patch's
    // edges: a little across, more up and down, where thin parts may have gone.
    const int pixels = picture.width() * picture.height();
    const int reach = int(std::ceil(scale * 4));
    int best = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const double left = seen.box.left - own.box.left * scale + dx;
            const double top = seen.box.top - own.box.top * scale + dy;
            int near = 0;
            for (int y = 0; y < picture.height(); ++y) {
                const int sy = int(std::lround(top + (y + 0.5) * scale - 0.5));
                for (int x = 0; x < picture.width(); ++x) {
                    const int sx = int(std::lround(left + (x + 0.5) * scale - 0.5));
                    if (sx < 0 || sy < 0 || sx >= screen.width() || sy >= screen.height())
                        continue;
                    near += Near(screen.colourAt(sx, sy), picture.colourAt(x, y), 48);
                }
            }
            best = std::max(best, near);
        }
    }
    if (best * 10 < pixels * 8)
        return std::nullopt;
    return scale;
}

std::string WhyNoGameArea(Desktop& desktop, const PictureSource& pictures, const WindowInfo& window,
                          bool zoomResetPending) {
    std::optional<double> scale;
    if (const auto quarter = CaptureWindowBox(desktop, window.id, ClientQuarter(window))) {
        for (const int id : {pictures::kNewGame, pictures::kNewGameGreyed}) {
            const auto picture = pictures.load(id);
            if (picture && (scale = EstimatePictureScale(*quarter, *picture)))
                break;
        }
    }
    if (scale && std::abs(*scale - 1.0) >= 0.08) {
        char percent[64];
        std::snprintf(percent, sizeof percent, "about %d %%",
                      int(std::lround(*scale * 100 / 5) * 5));
        if (zoomResetPending) {
            return std::string("the page is drawn at ") + percent +
                   "; Control+0 goes to the browser once its window is the active one";
        }
        return std::string("the page is drawn at ") + percent +
               ", a scale that Control+0 cannot undo (the display's scale factor): run the "
               "browser at 100 %, e.g. chromium --force-device-scale-factor=1";
    }
    if (zoomResetPending && desktop.foregroundWindow() != window.id) {
        return "the game's window is not the active one, so its zoom cannot be reset to 100 % "
               "yet: click into it";
    }
    return "no New Game button in the top-right quarter of " + Quoted(window.title) +
           ": another page, another screen of the game, or something covering it";
}

}  // namespace lexoran
