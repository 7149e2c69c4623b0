/*
 * Keeps the New Game button's place as a short text file: a fixed first line naming the form, then
 * one line of eight integers (frame width and height, the client box's left, top, right and
 * bottom, and the button centre's x and y). LoadGamePlace accepts only a file it can vouch for:
 * its parent folder opened without following a link, a regular file of ours there, 256 as the
 * length ReadWholeFile allows, the exact first line, a second line that parses fully, and values
 * in range. SaveGamePlace writes the same form through OpenPrivateFolder and ReplaceFileInFolder,
 * so a saved place loads back equal.
 */
#include "board/game_place.h"

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/private_folder.h"
#include "base/regular_file.h"
#include "base/user_folder.h"

namespace lexoran {
namespace {

// Load requires the text to start with exactly this line, newline included; Save always writes it
// first.
constexpr std::string_view kFirstLine = "lexoran game place 1\n";
// Sizes and positions beyond any screen are not ours.
constexpr int kLimit = 1 << 16;

// Both bounds are open: 65535 and -65535 pass, 65536 and -65536 do not.
bool Sane(int v) {
    return v > -kLimit && v < kLimit;
}

}  // namespace

std::optional<GamePlace> LoadGamePlace(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    const std::filesystem::path file(path);
    // With O_NOFOLLOW a parent folder that is a symbolic link fails to open, and the regular-file
    // check then runs against this descriptor.
    const Fd folder(
        ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0 || !IsOwnRegularFile(folder.get(), file.filename().c_str()))
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, 256, bytes, nullptr))
        return std::nullopt;
    const std::string text(bytes.begin(), bytes.end());
    // rfind with position 0 only looks at the start, so this is a starts-with test.
    if (text.rfind(kFirstLine, 0) != 0)
        return std::nullopt;
    GamePlace p;
    Box& c = p.clientInFrame;
    char end = 0;
    // The trailing %c must read the newline straight after the eighth number: a space or any other
    // character there leaves end different from '\n', and a missing number leaves fewer than nine
    // fields.
    const int fields = std::sscanf(text.c_str() + kFirstLine.size(), "%d %d %d %d %d %d %d %d%c",
                                   &p.frameWidth, &p.frameHeight, &c.left, &c.top, &c.right,
                                   &c.bottom, &p.centre.x, &p.centre.y, &end);
    if (fields != 9 || end != '\n')
        return std::nullopt;
    for (const int v :
         {p.frameWidth, p.frameHeight, c.left, c.top, c.right, c.bottom, p.centre.x, p.centre.y}) {
        if (!Sane(v))
            return std::nullopt;
    }
    // Negative client offsets pass Sane, but an empty client box (right <= left or bottom <= top)
    // or a frame size of zero or less is refused.
    if (p.frameWidth <= 0 || p.frameHeight <= 0 || c.width() <= 0 || c.height() <= 0)
        return std::nullopt;
    return p;
}

bool SaveGamePlace(const std::string& path, const GamePlace& place) {
    if (path.empty())
        return false;
    const std::filesystem::path file(path);
    const Box& c = place.clientInFrame;
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d\n", place.frameWidth,
                                place.frameHeight, c.left, c.top, c.right, c.bottom, place.centre.x,
                                place.centre.y);
    // snprintf returns the length it wanted; 128 or more means the line was cut, so nothing is
    // written.
    if (n <= 0 || n >= int(sizeof line))
        return false;
    std::string text(kFirstLine);
    text += line;
    const Fd folder(OpenPrivateFolder(file.parent_path().string()));
    return folder.get() >= 0 &&
           ReplaceFileInFolder(folder.get(), file.filename().string(),
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string DefaultGamePlaceFile() {
    return UserFolder("XDG_CACHE_HOME", ".cache", "lexoran/game-place");
}

}  // namespace lexoran
