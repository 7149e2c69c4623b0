#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out;
};

// Runs lexoran-cli with the given arguments (already quoted for the shell); stderr is kept
// apart so that stdout can be compared exactly.
Result Cli(const std::string& args, const std::string& errFile) {
    const std::string command =
        std::string(LEXORAN_BINARY_DIR "/lexoran-cli ") + args + " 2>" + errFile;
    FILE* pipe = ::popen(command.c_str(), "r");
    Result result{-1, ""};
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class SolveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lexoran-cli-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        dict_ = (folder_ / "dict.dat").string();
        std::ofstream(dict_, std::ios::binary)
            << "stare\r\nstone\r\nstore\r\nplane\r\ncats\r\nquarts\r\nstores\r\n";
        err_ = (folder_ / "err.txt").string();
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Err() const {
        std::ifstream in(err_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path folder_;
    std::string dict_, err_;
};

TEST_F(SolveCommand, PrintsTheWordsOfOneBoard) {
    const Result r = Cli("solve --dict " + dict_ + " stare/ctone/pland/brine", err_);
    EXPECT_EQ(r.status, 0) << Err();
    EXPECT_EQ(r.out, "plane\nstare\nstone\nstore\n");
    EXPECT_EQ(Err(), "");
}

TEST_F(SolveCommand, BoardsFilePrintsOneLinePerBoard) {
    const std::string boards = (folder_ / "boards.txt").string();
    std::ofstream(boards) << "STARE/CTONE/PLAND/BRINE\n"
                             "ZZZZZ/ZZZZZ/ZZZZZ/ZZZZZ\r\n"
                             "[QU]ARTZ/S[TO]RTS/SAOEE/CRANE\n"
                             "ST.RE/ST.NE/CA.BS/SO.TE\n";
    const Result r = Cli("solve --dict " + dict_ + " --boards " + boards, err_);
    EXPECT_EQ(r.status, 0) << Err();
    EXPECT_EQ(r.out, "plane stare stone store\n\nquarts stores\ncats\n");
}

TEST_F(SolveCommand, ErrorsSayWhatIsWrongOnOneLine) {
    const std::string badBoards = (folder_ / "bad.txt").string();
    std::ofstream(badBoards) << "STARE/CTONE/PLAND/BRINE\nSTARE/CTONE\n";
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
        const Result r = Cli(args, err_);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_EQ(r.out, "") << args;
        const std::string err = Err();
        EXPECT_NE(err.find("lexoran-cli solve: "), std::string::npos) << args;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
    }
}

TEST_F(SolveCommand, DefaultsToTheDictionaryBesideTheProgram) {
    const Result r = Cli("solve STARE/CTONE/PLAND/BRINE", err_);
    EXPECT_EQ(r.status, 0) << Err();
    EXPECT_NE(r.out.find("stare\n"), std::string::npos);
    const Result help = Cli("solve --help", err_);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("[QU]"), std::string::npos);
}

}  // namespace
