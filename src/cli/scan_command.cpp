// lexoran-cli scan: reads the game's board off the screen (or off a saved window) and solves it,
// as SCAN + SOLVE does.
#include <cstdio>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/unread_tiles.h"
#include "cli/command.h"
#include "cli/messages.h"
#include "cli/screen_source.h"
#include "words/board_text.h"
#include "words/solver.h"
#include "words/word_list_file.h"
#include "words/word_store.h"

namespace lexoran::cli {
namespace {

// Prints the message through SayError unless it is empty, then returns code.
int Fail(int code, const std::string& message) {
    if (!message.empty())
        SayError("scan", message);
    return code;
}

// The steps run in a fixed order: open the screen source, read the options, check that the word
// list can be opened, read and print the board, then load the list and print the words, so a bad
// option or word-list path is reported before the screen is read.
int RunScan(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::string error;
    auto source = OpenScreenSource(args, error);
    if (!source)
        return Fail(error.find("needs") != std::string::npos ? 2 : 1, error);
    // The default word list is dictionary.dat in the program's folder, or in "." when that folder
    // can't be found.
    std::string dict = ExecutableFolder() + "/dictionary.dat";
    std::string keepUnread;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dict" && i + 1 < args.size()) {
            dict = args[++i];
        } else if (args[i] == "--keep-unread" && i + 1 < args.size() && !args[i + 1].empty()) {
            keepUnread = args[++i];
        } else {
            return Fail(2, "unexpected argument " + Shown(args[i]));
        }
    }
    // Checked before the board is read, so that a wrong name is said at once.
    if (const InputFile file(dict); !file.isOpen()) {
        return Fail(1, "can't read word list " + Shown(dict) + ": it " + file.error());
    }

    std::string status;
    GameLocator locator(*source->desktop, *source->pictures,
                        [&status](const std::string& text) { status = text; });
    Board board;
    LetterReader reader(locator, board, *source->pictures);
    // Built even without a folder, but the unread sink is set only when one was given, so nothing
    // is saved otherwise.
    UnreadTiles unread(keepUnread);
    int kept = 0;
    if (!keepUnread.empty()) {
        // kept counts only the tiles UnreadTiles says it has kept, which the final count on stderr
        // reports.
        reader.setUnreadSink([&](const CxImage& tile) {
            if (unread.keep(tile))
                ++kept;
        });
    }
    // On failure the locator's last status comes first, then the fixed line.
    if (!reader.ReadBoard()) {
        std::printf("%s\nFailed to detect letters\n", status.c_str());
        return 1;
    }

    // The board in the solve command's notation, a row per line.
    std::string text = FormatBoard(board);
    // FormatBoard separates rows with '/', so a text such as ABCD/EFGH/IJKL/MNOP is printed as
    // four lines.
    for (char& c : text) {
        if (c == '/')
            c = '\n';
    }
    std::printf("%s\n", text.c_str());
    // The count goes to stderr, so stdout holds only the board and the words.
    if (!keepUnread.empty()) {
        std::fprintf(stderr, "lexoran-cli scan: %d new unreadable tile picture%s kept in %s\n",
                     kept, kept == 1 ? "" : "s", Printable(keepUnread, 1000).c_str());
    }

    WordStore store;
    // This status shadows the locator's status text; a nonzero result from the loader is returned
    // as the command's status.
    if (const int status = LoadWordListOrSay("scan", dict, store, /*unreadableStatus=*/1))
        return status;
    WordStore found;
    SolveBoard(board.tileText, found, store);
    // The words are printed in the order SolveBoard stored them, one per line.
    for (int i = 0; i < found.Count(); ++i) std::printf("%s\n", std::string(found.Text(i)).c_str());
    return FinishOutput("scan");
}

const Command kScan{
    "scan",
    "  scan [--image FILE] [--bitmaps DIR] [--dict FILE] [--keep-unread DIR]\n"
    "      Reads the game's board and prints it as 4 rows in the solve notation\n"
    "      (a letter, [QU] for a two-letter tile, '.' for a tile read as nothing),\n"
    "      then the words it allows, one per line.\n"
    "      --dict FILE    word list (default: dictionary.dat beside lexoran-cli)\n"
    "      --keep-unread DIR  saves each distinct tile read as nothing in DIR as a PNG\n"
    "                     (once, at most 200 files), and says on stderr how many",
    RunScan};

}  // namespace
}  // namespace lexoran::cli
