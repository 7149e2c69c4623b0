// lexoran-cli against input a hostile or careless user gives it: folders, FIFOs and devices
// where files belong, pictures larger than any screen, word lists too large to hold, lines
// that are megabytes long or full of control bytes, output that can't be written. Every case
// must end promptly with a status and one line that says what is wrong; none may crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/bmp.h"
#include "unit/cli_runner.h"

namespace lexoran {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;  // 124 when the command had to be stopped
    std::string out, err;
};

class HostileInput : public testcli::CliTest {
protected:
    HostileInput() : CliTest("hostile") {}
    void SetUp() override {
        dict_ = Write("dict.dat", "stare\r\nstone\r\n");
        fifo_ = (folder_ / "fifo").string();
        ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
        fs::create_directory(folder_ / "dir.png");
    }

    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs lexoran-cli with the arguments (quoted for the shell already), stdout going to
    // `out` unless given; a command still running after 20 s is stopped.
    Outcome Cli(const std::string& args, const std::string& prefix = "",
                const std::string& out = "") const {
        const std::string outFile = (folder_ / "out.txt").string();
        const std::string errFile = (folder_ / "err.txt").string();
        const std::string command = prefix + "timeout 20 " LEXORAN_BINARY_DIR "/lexoran-cli " +
                                    args + " >" + (out.empty() ? outFile : out) + " 2>" + errFile;
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.empty() ? Read(outFile) : "",
                Read(errFile)};
    }

    std::string dict_, fifo_;
};

// A BMP header claiming a picture of the given size, with hardly any pixels behind it.
std::string HugeBmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bpp) {
    std::vector<std::uint8_t> f(14 + 40 + 8, 0);
    auto put32 = [&f](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = std::uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, std::uint32_t(f.size()));
    put32(10, 14 + 40 + 8);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    f[26] = 1;
    f[28] = std::uint8_t(bpp);
    return std::string(f.begin(), f.end());
}

TEST_F(HostileInput, FilesThatAreNotRegularFilesOrTooLargeAreRefusedPromptly) {
    const std::string big = Write("4g.dat", "word");
    fs::resize_file(big, std::uint64_t{1} << 32);  // sparse
    const std::string wide = Write("wide.bmp", HugeBmpHeader(20000, 10, 24));
    const std::string vast = Write("vast.bmp", HugeBmpHeader(16384, 16384, 1));
    const std::string dir = (folder_ / "dir.png").string();
    const std::string board = " stare/ctone/pland/brine";
    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"scan --image " + dir, 1, "is a folder"},
        {"probe --image " + dir, 1, "is a folder"},
        {"scan --image " + fifo_, 1, "is not a regular file"},
        {"probe --image /dev/zero", 1, "is not a regular file"},
        {"solve --dict " + dict_ + " --boards " + fifo_, 2, "is not a regular file"},
        {"solve --dict " + fifo_ + board, 2, "is not a regular file"},
        {"solve --dict " + dir + board, 2, "is a folder"},
        {"solve --dict " + big + board, 1, "is too large"},
        {"probe --image " + wide, 1, "at most 16384 pixels a side"},
        {"probe --image " + vast, 1, "at most 16384 pixels a side and 67108864"},
        {"probe --image " + wide + " --bitmaps " + (folder_ / "none").string(), 1,
         "no pictures folder"},
    };
    for (const auto& c : cases) {
        const Outcome r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
}

TEST_F(HostileInput, APictureThatIsAFolderMeansOnlyAGameNotFound) {
    const fs::path bitmaps = folder_ / "bitmaps";
    fs::create_directories(bitmaps / "168.bmp");
    const std::string shot = (folder_ / "shot.bmp").string();
    ASSERT_TRUE(WriteBmpFile(SolidImage(300, 200, Rgb{1, 2, 3}), shot));
    const Outcome r = Cli("probe --image " + shot + " --bitmaps " + bitmaps.string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(HostileInput, MessagesShowOutsideTextEscapedAndCutShort) {
    const std::string longLine(100000, 'A');
    const struct {
        std::string content;  // the boards file
        const char* says;     // part of the message
    } cases[] = {
        {"STARE/CTONE/PLAND/BRINE\n" + longLine + "\n", ":2: line too long for a board"},
        {"STARE/CTONE/PLAND/BRI" + longLine + "\n", ":1: line too long for a board"},
        {std::string("ST\0RE/CTONE/PLAND/BRINE\n", 24), "'ST\\x00RE/CTONE/PLAND/BRINE'"},
        {"ST\x1b[2JRE/CTONE/PLAND/BRINE\n", "'ST\\x1b[2JRE/CTONE/PLAND/BRINE'"},
    };
    for (const auto& c : cases) {
        const std::string boards = Write("boards.txt", c.content);
        const Outcome r = Cli("solve --dict " + dict_ + " --boards " + boards);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_LT(r.err.size(), 400u);
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char ch) {
            return ch >= 0 && ch < 0x20;
        })) << r.err;
    }
    // The same as a board argument, handed over from a file by the shell.
    const std::string text = Write("board.txt", "ST\x1bRE/CTONE/PLAND/BRI" + longLine);
    const Outcome arg = Cli("solve --dict " + dict_ + " \"$(cat " + text + ")\"");
    EXPECT_EQ(arg.status, 2);
    EXPECT_NE(arg.err.find("'ST\\x1bRE/"), std::string::npos) << arg.err.substr(0, 200);
    EXPECT_LT(arg.err.size(), 600u);
}

TEST_F(HostileInput, EveryCommandShowsATypedBoardEscapedAndCutShort) {
    CxImage screen;
    screen.create(8, 8, 24);
    const std::string shot = (folder_ / "screen.bmp").string();
    ASSERT_TRUE(WriteBmpFile(screen, shot));
    // A board of 120 KB whose tail the parser names, with a terminal escape in its first row.
    const std::string board =
        Write("board.txt", "ST\x1b[2JRE/CTONE/PLAND/BRINE" + std::string(120000, 'A'));
    for (const std::string& command : {"solve --dict " + dict_, "learn-letters --image " + shot}) {
        SCOPED_TRACE(command);
        const Outcome r = Cli(command + " \"$(cat " + board + ")\"");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("bad board 'ST\\x1b[2JRE/"), std::string::npos)
            << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 600u);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char ch) {
            return ch >= 0 && ch < 0x20;
        })) << r.err.substr(0, 300);
    }
}

TEST_F(HostileInput, LostOutputIsAnError) {
    const std::string boards = Write("boards.txt", "STARE/CTONE/PLAND/BRINE\n");
    for (const std::string& args :
         {"solve --dict " + dict_ + " stare/ctone/pland/brine",
          "solve --dict " + dict_ + " --boards " + boards, std::string("--help")}) {
        const Outcome r = Cli(args, "", "/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("can't write the output"), std::string::npos) << args << r.err;
    }
}

TEST_F(HostileInput, WithoutADisplayLocateSaysWhyOnce) {
    const Outcome r = Cli("locate", "env -u DISPLAY ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Every command is listed alike: "  name synopsis" on a line of its own, then its description
// indented by six spaces.
TEST_F(HostileInput, HelpListsEveryCommandAlike) {
    const Outcome r = Cli("--help");
    ASSERT_EQ(r.status, 0);
    const std::string list = r.out.substr(r.out.find("commands:\n") + 10);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\n', at);
        lines.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    int commands = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.rfind("      ", 0) == 0)
            continue;
        ASSERT_EQ(line.rfind("  ", 0), 0u) << line;
        EXPECT_NE(line[2], ' ') << line;
        EXPECT_EQ(line.find("  ", 2), std::string::npos) << "synopsis only: " << line;
        ASSERT_LT(i + 1, lines.size());
        const bool described = lines[i + 1].rfind("      ", 0) == 0 && lines[i + 1][6] != ' ';
        const bool synopsisGoesOn = lines[i + 1].rfind("  ", 0) == 0;  // solve's second form
        EXPECT_TRUE(described || synopsisGoesOn) << line;
        ++commands;
    }
    EXPECT_GE(commands, 4);
}

}  // namespace
}  // namespace lexoran
