// Screenshot loading as lexoran-cli does it for --image: the bytes are a file (a memory file, so
// nothing is left on disk), read and decoded with the size bounds, and a picture that decodes
// becomes the one window of a fake desktop in which the game is searched and the probes look.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "cli/command.h"
#include "cli/screen_source.h"
#include "cli/user_pictures.h"
#include "play/probes.h"

// The command-line tool's own folder holds its pictures; here they come from the source tree.
std::string lexoran::cli::ExecutableFolder() {
    return LEXORAN_SOURCE_DIR "/resources";
}

namespace {

// The game's pictures, decoded once: the command reads them from its folder at every look,
// which here would cost far more than the screenshot itself. The folder is still named to
// OpenScreenSource, so its checks run as they do for the command.
const lexoran::MemoryPictures& Pictures() {
    static const lexoran::MemoryPictures* pictures = [] {
        auto* decoded = new lexoran::MemoryPictures;
        const lexoran::FolderPictures folder(LEXORAN_SOURCE_DIR "/resources/bitmaps");
        for (int id = 100; id < 4000; ++id) {
            if (auto p = folder.load(id))
                decoded->add(id, std::move(*p));
        }
        return decoded;
    }();
    return *pictures;
}

// The user's picture folder named once, as --pictures does, so that a run does not read the
// settings file to find it: a folder that isn't there, so that only the built-in pictures count.
bool NameNoUserFolder() {
    std::vector<std::string> args = {"--pictures", LEXORAN_SOURCE_DIR "/tests/fuzz/no-such-folder"};
    std::string error;
    return lexoran::cli::TakePicturesOption(args, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool named = NameNoUserFolder();
    if (!named)
        std::abort();
    static const int fd = ::memfd_create("screenshot", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    if (size && ::write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();

    std::vector<std::string> args = {"--image", path, "--bitmaps",
                                     LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    std::string error;
    const auto source = lexoran::cli::OpenScreenSource(args, error);
    if (!source) {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::string status;
    lexoran::GameLocator locator(*source->desktop, Pictures(),
                                 [&status](const std::string& text) { status = text; });
    if (!locator.LocateGame()) {
        if (status.empty())
            std::abort();  // a game not found is always said
        return 0;
    }
    lexoran::ScreenProbes probes(locator, false);
    probes.setClicking(false);
    probes.ProbePlayAgain(locator.playAgainCorner());
    probes.ProbeOk();
    probes.ProbeOkSecond();
    probes.ProbeBonusRound();
    probes.ProbeNewGame();
    probes.ProbeLetsBegin();
    probes.ProbeBusy();
    return 0;
}
