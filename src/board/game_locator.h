#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "board/game_place.h"
#include "board/picture_source.h"
#include "platform/desktop.h"

namespace lexoran {

// What a window's title must and must not contain, and which windows to consider.
struct TitleQuery {
    std::vector<std::string> wanted;    // all must occur in the title
    std::vector<std::string> unwanted;  // none may occur
    bool foregroundOnly = false;
    bool skipMinimised = true;
    bool caseSensitive = false;
};

// The first top-level window, topmost first, that is visible, has a non-empty title and passes
// the query; 0 if none. Without caseSensitive, letters are compared with ASCII case folding
// only: the titles we look for are plain ASCII, and other bytes must match exactly.
WindowId FindWindowByTitle(Desktop& desktop, const TitleQuery& query);

// Window classes of the browsers that understand Control+0 as "reset the zoom": the Windows
// class names, the X11 WM_CLASS names (class and instance) and the Wayland app ids of the
// browsers we know.
// Each is searched as a case-sensitive part of the window's class.
inline constexpr std::array<std::string_view, 17> kBrowserClasses{{
    // Windows
    "IEFrame",
    "Chrome_WidgetWin_1",
    "MozillaWindowClass",
    "ApplicationFrameWindow",
    // X11: Chromium (class "Chromium", also with --app), Chrome, Firefox, Edge, Brave, Vivaldi
    "Chromium",
    "chromium",
    "Google-chrome",
    "google-chrome",
    "Firefox",
    "firefox",
    "Microsoft-edge",
    "microsoft-edge",
    "Brave-browser",
    "brave-browser",
    "Vivaldi-stable",
    "vivaldi-stable",
    // Wayland app ids are the same names in lower case, save one: an app window of a
    // Chromium-based browser is "chrome-<page>-<profile>"
    "chrome-",
}};

// True when the class contains one of kBrowserClasses.
bool IsBrowserClass(std::string_view windowClass);

// The suffix of the game site's host, searched together with "game" as the last resort.
inline constexpr const char* kDefaultSiteDomainSuffix = ".wordcraft.example";

// Finds the browser window that shows the game and the game's origin in it. Every other
// position of the game is a fixed offset from that origin. The origin is searched once per
// window and size and kept while the window only moves.
class GameLocator {
public:
    using StatusSink = std::function<void(const std::string&)>;

    GameLocator(Desktop& desktop, const PictureSource& pictures, StatusSink status,
                std::string siteDomainSuffix = kDefaultSiteDomainSuffix);

    // True when the game window is known and its origin located (now or before). Shows what
    // it is doing through the status sink: "Game Window not found", "searching for game area"
    // (while the new window still waits for its zoom reset), "Searching for game area", and a
    // single blank once the area is found.
    bool LocateGame();

    // How long a newly found window is left alone before it gets the zoom reset: the page may
    // still be loading, and a key sent too early is lost.
    static constexpr std::uint32_t kZoomResetDelayMs = 3000;

    // Why the last call failed, in a sentence a user can act on (no display, the window
    // minimised, the page drawn at another scale ...); empty after a call that succeeded.
    const std::string& whyNotFound() const { return whyNotFound_; }

    WindowId gameWindow() const { return gameWindow_; }
    Point gameOrigin() const { return gameOrigin_; }
    Point submitPoint() const { return submitPoint_; }
    Point playAgainCorner() const { return playAgainCorner_; }
    bool areaLocated() const { return areaLocated_; }
    bool zoomResetPending() const { return zoomResetPending_; }

    // Keeps where the game was found in the file, read at the first search and written when
    // the game is found elsewhere; the first search then looks at that spot before the
    // quarter of the window. Without it nothing is kept from one run to the next.
    void keepPlaceIn(std::string path) {
        placeFile_ = std::move(path);
        placeRead_ = false;
    }

    Desktop& desktop() const { return desktop_; }
    const PictureSource& pictures() const { return pictures_; }

private:
    Desktop& desktop_;
    const PictureSource& pictures_;
    StatusSink status_;
    std::string siteDomainSuffix_;

    WindowId gameWindow_ = 0;
    Point gameOrigin_;
    Point submitPoint_;
    Point playAgainCorner_;

    bool areaLocated_ = false;
    Box lastWindowRect_;
    WindowId lastGameWindow_ = 0;
    bool zoomResetPending_ = false;
    bool foundTimeSet_ = false;
    std::uint32_t foundTime_ = 0;

    std::string whyNotFound_;
    // The reason for a window whose game area is missing costs a capture and a look at
    // every pixel of it, so it is worked out once per window, size and zoom-reset state.
    struct AreaReasonKey {
        WindowId window = 0;
        int width = 0;
        int height = 0;
        bool zoomResetPending = false;
        bool operator==(const AreaReasonKey&) const = default;
    };
    AreaReasonKey areaReasonKey_;

    std::string placeFile_;
    bool placeRead_ = false;
    std::optional<GamePlace> keptPlace_;

    void ResetZoomIfDue(const WindowInfo& window);
    bool LocateGameArea(WindowId window);
    std::optional<Point> FindAtKeptPlace(WindowId window, const GamePlace& now, Box quarter);
};

}  // namespace lexoran
