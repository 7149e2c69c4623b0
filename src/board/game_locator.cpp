#include "board/game_locator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "board/game_locator_reason.h"
#include "board/picture_ids.h"
#include "board/window_pictures.h"

namespace lexoran {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool Contains(std::string_view text, std::string_view fragment, bool caseSensitive) {
    if (caseSensitive)
        return text.find(fragment) != std::string_view::npos;
    const auto it = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                                [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    return it != text.end() || fragment.empty();
}

bool TitlePasses(std::string_view title, const TitleQuery& query) {
    if (title.empty())
        return false;
    for (const std::string& part : query.wanted) {
        if (!Contains(title, part, query.caseSensitive))
            return false;
    }
    for (const std::string& part : query.unwanted) {
        if (Contains(title, part, query.caseSensitive))
            return false;
    }
    return true;
}

bool Accepts(const WindowInfo& w, const TitleQuery& query, WindowId foreground) {
    if (!w.visible)
        return false;
    if (query.skipMinimised && w.minimised)
        return false;
    if (query.foregroundOnly && w.id != foreground)
        return false;
    return TitlePasses(w.title, query);
}

// The same search as FindWindowByTitle, keeping what the enumeration saw of the window so the
// caller reads its rectangle and class from the same moment.
std::optional<WindowInfo> FindWindowInfo(Desktop& desktop, const TitleQuery& query) {
    const WindowId foreground = query.foregroundOnly ? desktop.foregroundWindow() : 0;
    return desktop.firstWindow([&](std::string_view title) { return TitlePasses(title, query); },
                               [&](const WindowInfo& w) { return Accepts(w, query, foreground); });
}

}  // namespace

WindowId FindWindowByTitle(Desktop& desktop, const TitleQuery& query) {
    const auto found = FindWindowInfo(desktop, query);
    return found ? found->id : 0;
}

bool IsBrowserClass(std::string_view windowClass) {
    return std::any_of(kBrowserClasses.begin(), kBrowserClasses.end(), [&](std::string_view b) {
        return windowClass.find(b) != std::string_view::npos;
    });
}

GameLocator::GameLocator(Desktop& desktop, const PictureSource& pictures, StatusSink status,
                         std::string siteDomainSuffix)
    : desktop_(desktop),
      pictures_(pictures),
      status_(std::move(status)),
      siteDomainSuffix_(std::move(siteDomainSuffix)) {}

bool GameLocator::LocateGame() {
    // From the most telling title to the loosest: an earlier step wins even over a window that
    // lies above it, so a stray page that merely mentions "game" never beats the game itself.
    // clang-format off
    const std::vector<std::vector<std::string>> searchList{
        {"in word craft"},
        {"word craft |"},
        {"#game"},
        {"rmn=WindowController"},
        {"game", siteDomainSuffix_},
    };
    // clang-format on

    std::optional<WindowInfo> found;
    for (const auto& wanted : searchList) {
        TitleQuery query;
        query.wanted = wanted;
        found = FindWindowInfo(desktop_, query);
        if (found)
            break;
    }
    gameWindow_ = found ? found->id : 0;
    if (!found) {
        whyNotFound_ = WhyNoGameWindow(desktop_, searchList);
        areaReasonKey_ = {};
        if (status_)
            status_("Game Window not found");
        areaLocated_ = false;
        return false;
    }

    // The origin is relative to the window, so it survives a move but not a new size.
    const Box rect = found->frame;
    if (rect.width() != lastWindowRect_.width() || rect.height() != lastWindowRect_.height()) {
        areaLocated_ = false;
    }
    lastWindowRect_ = rect;

    const std::uint32_t now = desktop_.tickCount();
    if (!foundTimeSet_) {
        foundTimeSet_ = true;
        foundTime_ = now;
    }
    if (found->id != lastGameWindow_) {
        areaLocated_ = false;
        zoomResetPending_ = true;
        foundTime_ = now;
    }
    ResetZoomIfDue(*found);
    lastGameWindow_ = found->id;

    if (!areaLocated_ && !LocateGameArea(found->id)) {
        const AreaReasonKey key{found->id, rect.width(), rect.height(), zoomResetPending_};
        if (key != areaReasonKey_ || whyNotFound_.empty()) {
            whyNotFound_ = WhyNoGameArea(desktop_, pictures_, *found, zoomResetPending_);
            areaReasonKey_ = key;
        }
        if (status_) {
            status_(zoomResetPending_ ? "searching for game area" : "Searching for game area");
        }
        return false;
    }
    whyNotFound_.clear();
    areaReasonKey_ = {};
    return true;
}

void GameLocator::ResetZoomIfDue(const WindowInfo& window) {
    if (!zoomResetPending_)
        return;
    // Keys go to whatever has the focus, so the window must be the active one; we never raise
    // it ourselves. The difference is unsigned so that a wrapped tick count still works.
    if (desktop_.foregroundWindow() != window.id)
        return;
    if (std::uint32_t(desktop_.tickCount() - foundTime_) < kZoomResetDelayMs)
        return;
    zoomResetPending_ = false;
    // Other programs may read Control+0 as something else entirely: only browsers get it.
    if (!IsBrowserClass(window.windowClass))
        return;
    desktop_.injectKey(Key::Control, true);
    desktop_.injectKey(Key::Digit0, true);
    desktop_.injectKey(Key::Digit0, false);
    desktop_.injectKey(Key::Control, false);
}

bool GameLocator::LocateGameArea(WindowId window) {
    const std::optional<WindowInfo> info = desktop_.window(window);
    if (!info)
        return false;
    GamePlace now;
    now.frameWidth = info->frame.width();
    now.frameHeight = info->frame.height();
    now.clientInFrame = info->client.translated(-info->frame.left, -info->frame.top);

    // The window as looked up here serves every search below.
    const Box quarter = ClientQuarter(*info);
    std::optional<Point> centre = FindAtKeptPlace(window, now, quarter);
    if (!centre) {
        centre = FindBitmapInBox(desktop_, pictures_, window, pictures::kNewGame, quarter);
        if (!centre)
            centre =
                FindBitmapInBox(desktop_, pictures_, window, pictures::kNewGameGreyed, quarter);
        if (!centre)
            return false;
    }
    now.centre = *centre;
    if (!placeFile_.empty() && keptPlace_ != now) {
        keptPlace_ = now;
        SaveGamePlace(placeFile_, now);
    }
    gameOrigin_ = {centre->x - 401, centre->y + 344};
    submitPoint_ = {gameOrigin_.x + 137, gameOrigin_.y - 5};
    playAgainCorner_ = {gameOrigin_.x + 97, gameOrigin_.y - 148};
    areaLocated_ = true;
    whyNotFound_.clear();
    if (status_)
        status_(" ");
    return true;
}

// A look at the spot where the game was last found, when the window has the size and the client
// area it had then: a capture of a few button sizes instead of a quarter of the window.
std::optional<Point> GameLocator::FindAtKeptPlace(WindowId window, const GamePlace& now,
                                                  Box quarter) {
    if (placeFile_.empty())
        return std::nullopt;
    if (!placeRead_) {
        keptPlace_ = LoadGamePlace(placeFile_);
        placeRead_ = true;
    }
    const std::optional<GamePlace>& kept = keptPlace_;
    if (!kept || kept->frameWidth != now.frameWidth || kept->frameHeight != now.frameHeight ||
        kept->clientInFrame != now.clientInFrame)
        return std::nullopt;
    // Only where the quarter's search would find it too.
    constexpr int kSlack = 4;
    for (const int picture : {pictures::kNewGame, pictures::kNewGameGreyed}) {
        if (auto found =
                FindBitmapNear(desktop_, pictures_, window, picture, kept->centre, kSlack, quarter))
            return found;
    }
    return std::nullopt;
}

}  // namespace lexoran
