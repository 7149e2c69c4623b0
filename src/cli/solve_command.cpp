// lexoran-cli solve: finds the words a board allows, as the window's solver does.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "cli/boards_file.h"
#include "cli/command.h"
#include "cli/messages.h"
#include "words/board_text.h"
#include "words/solver.h"
#include "words/word_list_file.h"
#include "words/word_store.h"

namespace lexoran::cli {
namespace {

// Printed by --help and also handed to the Command that registers solve.
constexpr const char* kUsage =
    "  solve [--dict FILE] BOARD\n"
    "  solve [--dict FILE] --boards FILE\n"
    "      Prints the words of the word list that BOARD allows, one per line, in list order.\n"
    "      BOARD is 4 rows of 5 tiles, rows separated by '/'. A tile is a letter (either case),\n"
    "      two letters in brackets for a two-letter tile ([QU]) or '.' for a tile without a\n"
    "      letter, e.g. ABCDE/FGHIJ/K[QU]MNO/PQ.ST\n"
    "      --dict FILE    word list to load (default: dictionary.dat beside lexoran-cli)\n"
    "      --boards FILE  one BOARD per line; prints one line per board with its words\n"
    "                     separated by single spaces (an empty line when there are none)";

// Usage mistakes exit with 2; read failures pass 1.
int Fail(const std::string& message, int code = 2) {
    SayError("solve", message);
    return code;
}

// Goes through the boards file once: every line is parsed and handed to `each` (when given)
// as it is read. Returns 0, or the exit status after saying what is wrong.
int ForEachBoard(const std::string& name, int fd, const std::function<bool(const Board&)>& each) {
    // Each pass starts from the file's beginning, so the validation pass and the solving pass read
    // the same lines.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return Fail("can't read boards file " + Shown(name), 1);
    // The reader retries a read that a signal interrupted and otherwise returns read's count:
    // bytes read, 0 at end, or -1 on error.
    BoardLines lines([fd](char* into, std::size_t room) -> long {
        for (;;) {
            const ssize_t n = ::read(fd, into, room);
            if (n >= 0 || errno != EINTR)
                return static_cast<long>(n);
        }
    });
    std::string line, error;
    for (;;) {
        switch (lines.next(line)) {
            case BoardLines::Result::kEnd:
                return 0;
            case BoardLines::Result::kReadError:
                return Fail("can't read boards file " + Shown(name), 1);
            case BoardLines::Result::kTooLong:
                // The message names the file and the line, e.g. "boards.txt:12: line too long for
                // a board".
                return Fail(Printable(name) + ":" + std::to_string(lines.number()) +
                            ": line too long for a board: " + Shown(line, 40));
            case BoardLines::Result::kLine:
                break;
        }
        const auto board = ParseBoard(line, &error);
        if (!board) {
            return Fail(Printable(name) + ":" + std::to_string(lines.number()) + ": bad board " +
                        Shown(line) + ": " + Printable(error));
        }
        // A callback returning false ends the pass with status 0; with no callback, as in the
        // validation pass, every line is read to the end.
        if (each && !each(*board))
            return 0;
    }
}

int Run(const std::vector<std::string>& args) {
    std::string dict = ExecutableFolder() + "/dictionary.dat";
    std::string boardsFile;
    std::string boardText;
    bool haveBoard = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: lexoran-cli\n%s\n", kUsage);
            return FinishOutput("solve");
        }
        // Each of these takes the next argument; when one is given twice, the last value wins.
        if (arg == "--dict" || arg == "--boards") {
            if (i + 1 >= args.size())
                return Fail(arg + " needs a file name");
            (arg == "--dict" ? dict : boardsFile) = args[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
            // Only arguments longer than one character that start with '-' are options; a lone "-"
            // falls through and is taken as BOARD.
            return Fail("unknown option " + Shown(arg) + " (try --help)");
        } else if (haveBoard) {
            return Fail("only one BOARD may be given (use --boards FILE for more)");
        } else {
            boardText = arg;
            haveBoard = true;
        }
    }
    // One test covers both wrong cases: BOARD and --boards both given (true == true), or neither
    // given (false == false).
    if (haveBoard == !boardsFile.empty()) {
        return Fail(haveBoard ? "give either BOARD or --boards FILE, not both"
                              : "missing BOARD (try --help)");
    }

    // The boards are checked before the word list is loaded, and read again while solving,
    // so that a large file needs no more memory than one line and answers as it goes.
    std::optional<Board> single;
    // Stays open across both passes, so the file is opened once and then rewound.
    std::optional<InputFile> boards;
    std::string error;
    if (haveBoard) {
        single = ParseBoard(boardText, &error);
        if (!single)
            return Fail(BadBoard(boardText, error));
    } else {
        boards.emplace(boardsFile);
        if (!boards->isOpen())
            return Fail("can't read boards file " + Shown(boardsFile) + ": it " + boards->error());
        // Validation pass: a bad line stops the run before the word list is loaded.
        if (const int status = ForEachBoard(boardsFile, boards->fd(), nullptr))
            return status;
    }

    WordStore store;
    // A word list that can't be read exits with 2.
    if (const int status = LoadWordListOrSay("solve", dict, store, /*unreadableStatus=*/2))
        return status;

    if (single) {
        WordStore found;
        // Found words are gathered in `found`; the loop below prints them in that store's order.
        SolveBoard(single->tileText, found, store);
        for (int i = 0; i < found.Count(); ++i) {
            const std::string_view w = found.Text(i);
            std::fwrite(w.data(), 1, w.size(), stdout);
            std::fputc('\n', stdout);
        }
        return FinishOutput("solve");
    }
    std::string line;
    // Solving pass: each board is solved and its line written as soon as it is read.
    const int status = ForEachBoard(boardsFile, boards->fd(), [&](const Board& board) {
        WordStore found;
        auto tiles = board.tileText;
        SolveBoard(tiles, found, store);
        line.clear();
        for (int i = 0; i < found.Count(); ++i) {
            if (i > 0)
                line += ' ';
            line += found.Text(i);
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        return !std::ferror(stdout);  // no use going on once the output is lost
    });
    const int written = FinishOutput("solve");
    // A failure while reading the boards outranks the output status; otherwise the output status
    // is returned.
    return status != 0 ? status : written;
}

// Registers solve with its usage text and Run.
const Command kSolve("solve", kUsage, Run);

}  // namespace
}  // namespace lexoran::cli
