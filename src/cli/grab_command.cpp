// lexoran-cli grab: cuts one of the game's pictures out of the game window and saves it in the
// user's picture folder, so that Lexoran finds a game drawn differently from ours.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/game_locator.h"
#include "cli/click_wait.h"
#include "cli/command.h"
#include "cli/messages.h"
#include "cli/screen_source.h"
#include "cli/user_pictures.h"

namespace lexoran::cli {
namespace {

constexpr int kClickWaitMs = 60000;

int Fail(int code, const std::string& message) {
    if (!message.empty())
        SayError("grab", message);
    return code;
}

std::optional<int> Number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// What the command line asks for: the picture's number, and where its top-left corner lies
// (a window point, an offset from the game's origin, or nothing: the user's next click).
struct GrabRequest {
    int id = 0;
    bool fromOrigin = false;
    std::optional<std::pair<int, int>> place;
};

// The request in `args` (the screen options already taken out); says why it is wrong and
// returns nothing when it is.
std::optional<GrabRequest> ReadRequest(const std::vector<std::string>& args) {
    GrabRequest request;
    std::vector<std::string> plain;
    for (const std::string& a : args) {
        if (a == "--origin")
            request.fromOrigin = true;
        else
            plain.push_back(a);
    }
    if (request.fromOrigin && plain.size() != 3) {
        Fail(2, "--origin needs DX and DY");
        return std::nullopt;
    }
    if (plain.empty() || plain.size() == 2 || plain.size() > 3) {
        Fail(2, "usage: grab ID [X Y | --origin DX DY]");
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const std::string& a : plain) {
        const auto n = Number(a);
        if (!n) {
            Fail(2, "not a number: " + Shown(a));
            return std::nullopt;
        }
        numbers.push_back(*n);
    }
    request.id = numbers[0];
    if (numbers.size() == 3)
        request.place = std::pair(numbers[1], numbers[2]);
    return request;
}

// A corner in window coordinates. Corners are kept in 64 bits until they are known to lie in
// the window: an origin plus an offset near the int limit must not wrap round into a box that
// passes the check.
struct Corner {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The window point of the user's next click on the game window, after asking for it.
std::optional<Corner> ClickedCorner(Desktop& desktop, WindowId window, int id, int width,
                                    int height, std::string& error) {
    const auto click = WaitForClick(
        kClickWaitMs,
        [&] {
            std::fprintf(stderr,
                         "Click the top-left pixel of picture %d (%d x %d) in the game "
                         "window; a right click cancels.\n",
                         id, width, height);
            std::fflush(stderr);
        },
        error);
    if (!click)
        return std::nullopt;
    const auto info = desktop.window(window);
    if (!info || desktop.windowAt(*click) != window) {
        error = "the click was not on the game window";
        return std::nullopt;
    }
    return Corner{std::int64_t{click->x} - info->frame.left,
                  std::int64_t{click->y} - info->frame.top};
}

// The box of the given size at `corner`, when it lies wholly in the window.
std::optional<Box> BoxInWindow(Desktop& desktop, WindowId window, Corner corner, int width,
                               int height, std::string& error) {
    const auto info = desktop.window(window);
    if (!info) {
        error = "the game window has gone";
        return std::nullopt;
    }
    const std::int64_t windowWidth = info->frame.width();
    const std::int64_t windowHeight = info->frame.height();
    const std::int64_t right = corner.x + width;
    const std::int64_t bottom = corner.y + height;
    if (corner.x < 0 || corner.y < 0 || right > windowWidth || bottom > windowHeight) {
        error = "the box " + std::to_string(corner.x) + " " + std::to_string(corner.y) + " to " +
                std::to_string(right) + " " + std::to_string(bottom) +
                " does not lie wholly in the game window (" + std::to_string(windowWidth) + " x " +
                std::to_string(windowHeight) + ")";
        return std::nullopt;
    }
    // Every edge is now between 0 and the window's size, so it fits an int.
    return Box{static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(right),
               static_cast<int>(bottom)};
}

int RunGrab(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    const bool fromImage =
        std::find(args.begin(), args.end(), std::string("--image")) != args.end();
    std::string error;
    auto source = OpenScreenSource(args, error);
    if (!source)
        return Fail(error.find("needs") != std::string::npos ? 2 : 1, error);
    const auto request = ReadRequest(args);
    if (!request)
        return 2;
    const int id = request->id;

    // The box is as large as the built-in picture of that number.
    const auto builtIn = source->pictures->builtIn().load(id);
    if (!builtIn || !builtIn->isValid())
        return Fail(2, "there is no game picture numbered " + std::to_string(id));
    const int width = builtIn->width();
    const int height = builtIn->height();

    std::string status;
    GameLocator locator(*source->desktop, *source->pictures,
                        [&status](const std::string& text) { status = text; });
    const bool located = locator.LocateGame();
    const WindowId window = locator.gameWindow();
    if (!window)
        return Fail(1, status);

    Corner corner;
    if (request->fromOrigin) {
        if (!located) {
            return Fail(1, status +
                               ": the game's origin is not known yet; grab the New Game "
                               "button (168) first");
        }
        corner = {std::int64_t{locator.gameOrigin().x} + request->place->first,
                  std::int64_t{locator.gameOrigin().y} + request->place->second};
    } else if (request->place) {
        corner = {request->place->first, request->place->second};
    } else {
        if (fromImage)
            return Fail(2, "grab without a place needs the live screen, not --image");
        const auto clicked = ClickedCorner(*source->desktop, window, id, width, height, error);
        if (!clicked)
            return Fail(1, error);
        corner = *clicked;
    }

    const auto box = BoxInWindow(*source->desktop, window, corner, width, height, error);
    if (!box)
        return Fail(1, error);
    const auto picture = source->desktop->capture(window, *box);
    if (!picture)
        return Fail(1, "can't capture the game window");
    const auto path = SaveUserPicture(source->pictures->user().folder(), id, *picture, error);
    if (!path)
        return Fail(1, error);
    std::printf("%s\n", path->c_str());
    return FinishOutput("grab");
}

const Command kGrab{
    "grab",
    "  grab ID [X Y | --origin DX DY] [--image FILE] [--bitmaps DIR]\n"
    "      Saves the box of picture ID's size from the game window as ID.bmp in the\n"
    "      picture folder (see --pictures) and prints the file's path. The box's top-left\n"
    "      corner is window point X Y, or DX DY from the game's origin, or, with no place\n"
    "      given, the pixel of your next click on the game window (that click is not\n"
    "      passed to the game). Where the pictures lie, from the origin: New Game 168 at\n"
    "      354 -357, greyed 3169 at 354 -357.",
    RunGrab};

}  // namespace
}  // namespace lexoran::cli
