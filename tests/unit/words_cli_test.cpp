/*
 * Runs the lexoran-cli solve command through the shell helper against a small dictionary written
 * into the fixture's folder, and compares exit status, stdout and the separately captured stderr.
 * Cases cover one board given as an argument, a boards file, failing inputs and the default
 * dictionary with help text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "unit/cli_runner.h"

namespace {

using lexoran::testcli::CliResult;

class SolveCommand : public lexoran::testcli::CliTest {
protected:
    SolveCommand() : CliTest("cli") {}
    void SetUp() override {
        dict_ = (folder_ / "dict.dat").string();
        // Written in binary so the CRLF line ends reach the dictionary loader unchanged.
        std::ofstream(dict_, std::ios::binary)
            << "stare\r\nstone\r\nstore\r\nplane\r\ncats\r\nquarts\r\nstores\r\n";
        err_ = (folder_ / "err.txt").string();
    }
    // Runs lexoran-cli with the arguments (already quoted for the shell); its stderr goes to a
    // file of its own, read back by Err(), so that stdout can be compared exactly.
    CliResult Cli(const std::string& args) const { return lexoran::testcli::RunCli(args, err_); }
    std::string Err() const {
        std::ifstream in(err_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dict_, err_;
};

TEST_F(SolveCommand, PrintsTheWordsOfOneBoard) {
    const CliResult r = Cli("solve --dict " + dict_ + " stare/ctone/pland/brine");
    EXPECT_EQ(r.status, 0) << Err();
    // Found words come out sorted, one per line; "cats" and the other words can't be placed on
    // this board.
    EXPECT_EQ(r.out, "plane\nstare\nstone\nstore\n");
    EXPECT_EQ(Err(), "");
}

TEST_F(SolveCommand, BoardsFilePrintsOneLinePerBoard) {
    const std::string boards = (folder_ / "boards.txt").string();
    // The second line ends in CRLF and should still parse.
    std::ofstream(boards) << "STARE/CTONE/PLAND/BRINE\n"
                             "ZZZZZ/ZZZZZ/ZZZZZ/ZZZZZ\r\n"
                             "[QU]ARTZ/S[TO]RTS/SAOEE/CRANE\n"
                             "ST.RE/ST.NE/CA.BS/SO.TE\n";
    const CliResult r = Cli("solve --dict " + dict_ + " --boards " + boards);
    EXPECT_EQ(r.status, 0) << Err();
    // A boards file gives one space-joined line per board, with an empty line for the all-Z board.
    EXPECT_EQ(r.out, "plane stare stone store\n\nquarts stores\ncats\n");
}

TEST_F(SolveCommand, ErrorsSayWhatIsWrongOnOneLine) {
    const std::string badBoards = (folder_ / "bad.txt").string();
    std::ofstream(badBoards) << "STARE/CTONE/PLAND/BRINE\nSTARE/CTONE\n";
    // Missing dictionary, a folder as dictionary, three rows, a bad letter (quoted, since '?' is a
    // shell wildcard), a bad second board, a missing boards file, no board, --dict without a
    // value, and an unknown option.
    const std::string cases[] = {
        "solve --dict " + (folder_ / "missing.dat").string() + " STARE/CTONE/PLAND/BRINE",
        "solve --dict " + folder_.string() + " STARE/CTONE/PLAND/BRINE",
        "solve --dict " + dict_ + " STARE/CTONE/PLAND",
        "solve --dict " + dict_ + " 'ST?RE/CTONE/PLAND/BRINE'",
        "solve --dict " + dict_ + " --boards " + badBoards,
        "solve --dict " + dict_ + " --boards " + (folder_ / "none.txt").string(),
        "solve --dict " + dict_,
        "solve --dict",
        "solve --frobnicate STARE/CTONE/PLAND/BRINE",
    };
    for (const std::string& args : cases) {
        const CliResult r = Cli(args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_EQ(r.out, "") << args;
        const std::string err = Err();
        EXPECT_NE(err.find("lexoran-cli solve: "), std::string::npos) << args;
        // Every failure must produce exactly one stderr line carrying the command's prefix.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
    }
}

TEST_F(SolveCommand, DefaultsToTheDictionaryBesideTheProgram) {
    // Without --dict the dictionary beside the program is used.
    const CliResult r = Cli("solve STARE/CTONE/PLAND/BRINE");
    EXPECT_EQ(r.status, 0) << Err();
    EXPECT_NE(r.out.find("stare\n"), std::string::npos);
    const CliResult help = Cli("solve --help");
    EXPECT_EQ(help.status, 0);
    // The help text documents the bracketed two-letter tile form.
    EXPECT_NE(help.out.find("[QU]"), std::string::npos);
}

}  // namespace
