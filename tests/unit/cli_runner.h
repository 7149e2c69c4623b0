#pragma once
// Running the built lexoran-cli from the command-line tests, each with a scratch folder for the
// files the command reads and writes: a game window drawn by the test is saved there as the
// screenshot and pictures that the commands reading a window take.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/bmp.h"
#include "support/reader_scene.h"

namespace lexoran::testcli {

struct CliResult {
    int status;  // the exit status, or -1 when the program did not exit normally
    std::string out;
};

// Runs lexoran-cli with the arguments (already quoted for the shell) and collects what it
// writes to stdout. Its stderr goes along with stdout, unless errFile names a file to take it
// (so that stdout can be compared exactly).
inline CliResult RunCli(const std::string& args, const std::string& errFile = "") {
    const std::string command = std::string(LEXORAN_BINARY_DIR "/lexoran-cli ") + args +
                                (errFile.empty() ? " 2>&1" : " 2>" + errFile);
    CliResult result{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A test of one command, with a folder of its own, lexoran-<name>-<pid> in the temporary
// folder, made before the test and removed with everything in it after.
class CliTest : public ::testing::Test {
protected:
    explicit CliTest(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("lexoran-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

// A test of a command that reads a saved game window: the test draws the window in scene_.
class SavedWindowTest : public CliTest {
protected:
    using CliTest::CliTest;

    // Saves the scene's pictures with these ids in <folder>/bitmaps, one <id>.bmp each.
    void savePictures(const std::vector<int>& ids) {
        const std::filesystem::path bitmaps = folder_ / "bitmaps";
        std::filesystem::create_directories(bitmaps);
        for (const int id : ids) {
            ASSERT_TRUE(WriteBmpFile(*scene_.pictures.load(id),
                                     (bitmaps / (std::to_string(id) + ".bmp")).string()))
                << id;
        }
    }

    // Saves the window as it is now in <folder>/window.bmp; returns the arguments that hand it
    // and the saved pictures to the command.
    std::string savedWindow() {
        const std::string shot = (folder_ / "window.bmp").string();
        EXPECT_TRUE(WriteBmpFile(scene_.surface(), shot));
        return "--image " + shot + " --bitmaps " + (folder_ / "bitmaps").string();
    }

    testart::Scene scene_;
};

}  // namespace lexoran::testcli
