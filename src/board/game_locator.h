#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/geometry.h"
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

// The first top-level window, topmost first, that is visible and passes the query; 0 if none.
WindowId FindWindowByTitle(Desktop& desktop, const TitleQuery& query);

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

    // True when the game window is known and its origin located (now or before).
    bool LocateGame();

    WindowId gameWindow() const { return gameWindow_; }
    Point gameOrigin() const { return gameOrigin_; }
    Point submitPoint() const { return submitPoint_; }
    Point playAgainCorner() const { return playAgainCorner_; }
    bool areaLocated() const { return areaLocated_; }
    bool zoomResetPending() const { return zoomResetPending_; }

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
};

}  // namespace lexoran
