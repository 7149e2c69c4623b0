// The chime's sound file as something the player could wait on for ever: the real lexoran, with
// the chime on and its sound a FIFO (or a link to one), still starts and ends when asked.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/lexoran_process.h"

namespace lexoran::e2e {
namespace {

// A folder of the test's own for the planted files, removed with it.
class OwnFolder {
public:
    OwnFolder() {
        char name[] = "/tmp/lexoran-sound-XXXXXX";
        if (mkdtemp(name))
            path_ = name;
    }
    ~OwnFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(SoundFile, AFifoAsTheChimeKeepsNoExitWaiting) {
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "a link to a FIFO" : "a FIFO");
        OwnFolder folder;
        ASSERT_FALSE(folder.path().empty());
        const std::string fifo = folder.path() + "/chime.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::string sound = fifo;
        if (viaLink) {
            sound = folder.path() + "/chime.wav";
            ASSERT_EQ(symlink(fifo.c_str(), sound.c_str()), 0);
        }

        LexoranProcess lexoran;
        std::string whyNot;
        ASSERT_TRUE(lexoran.start({"PlayStartup2=1", "SoundPath=" + sound}, {100, 100}, &whyNot))
            << whyNot;
        // The window is up and its word list read: the chime was asked for long before.
        EXPECT_TRUE(lexoran.waitForStatus("Loading Completed", 20000));
        const bool ended = lexoran.endsWithin(5000);
        EXPECT_TRUE(ended) << "still running 5 s after it was asked to end";
        if (!ended) {
            // Its player is waiting on the FIFO: let it read an end so the program can go.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                close(fd);
        }
    }
}

}  // namespace
}  // namespace lexoran::e2e
