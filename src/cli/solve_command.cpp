// lexoran-cli solve: finds the words a board allows, as the window's solver does.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "words/board_text.h"
#include "words/solver.h"
#include "words/word_list_file.h"
#include "words/word_store.h"

namespace lexoran::cli {
namespace {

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

int Fail(const std::string& message) {
    std::fprintf(stderr, "lexoran-cli solve: %s\n", message.c_str());
    return 2;
}

std::vector<std::string> Solve(Board board, const WordStore& store) {
    WordStore found;
    SolveBoard(board.tileText, found, store);
    std::vector<std::string> words;
    for (int i = 0; i < found.Count(); ++i) words.emplace_back(found.Text(i));
    return words;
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
            return 0;
        }
        if (arg == "--dict" || arg == "--boards") {
            if (i + 1 >= args.size())
                return Fail(arg + " needs a file name");
            (arg == "--dict" ? dict : boardsFile) = args[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
            return Fail("unknown option '" + arg + "' (try --help)");
        } else if (haveBoard) {
            return Fail("only one BOARD may be given (use --boards FILE for more)");
        } else {
            boardText = arg;
            haveBoard = true;
        }
    }
    if (haveBoard == !boardsFile.empty()) {
        return Fail(haveBoard ? "give either BOARD or --boards FILE, not both"
                              : "missing BOARD (try --help)");
    }

    std::vector<Board> boards;
    std::string error;
    if (haveBoard) {
        auto board = ParseBoard(boardText, &error);
        if (!board)
            return Fail("bad board '" + boardText + "': " + error);
        boards.push_back(*board);
    } else {
        std::ifstream in(boardsFile, std::ios::binary);
        if (!IsReadableFile(boardsFile) || !in)
            return Fail("can't read boards file '" + boardsFile + "'");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            auto board = ParseBoard(line, &error);
            if (!board) {
                return Fail(boardsFile + ":" + std::to_string(number) + ": bad board '" + line +
                            "': " + error);
            }
            boards.push_back(*board);
        }
    }

    if (!IsReadableFile(dict))
        return Fail("can't read word list '" + dict + "'");
    WordStore store;
    LoadControl control;
    control.path = dict;
    LoadWordList(store, control);

    for (const Board& board : boards) {
        const std::vector<std::string> words = Solve(board, store);
        if (haveBoard) {
            for (const std::string& w : words) std::printf("%s\n", w.c_str());
        } else {
            std::string line;
            for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
            std::printf("%s\n", line.c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const Command kSolve("solve", kUsage, Run);

}  // namespace
}  // namespace lexoran::cli
