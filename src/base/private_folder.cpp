/*
 * Keeps files in a folder opened by descriptor, so later steps work inside that folder and never
 * through a path that could be swapped. OpenPrivateFolder makes or opens the folder.
 * IsOwnRegularFile vets an entry before use. ReplaceFileInFolder writes a file under a fresh
 * random name and renames it over the target.
 */
#include "base/private_folder.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/regular_file.h"

namespace lexoran {
namespace {

std::string TemporaryName() {
    std::uint64_t r = 0;
    // If getrandom fills fewer than 8 bytes or fails, two 32-bit draws from std::random_device
    // make the 64 bits.
    if (::getrandom(&r, sizeof r, 0) != sizeof r) {
        std::random_device device;
        r = (std::uint64_t{device()} << 32) ^ device();
    }
    char name[40];
    // Sixteen hex digits between a dot-prefix and ".part"; the name fits well within 40 bytes.
    std::snprintf(name, sizeof name, ".new-%016llx.part", static_cast<unsigned long long>(r));
    return name;
}

}  // namespace

int OpenPrivateFolder(const std::string& folder) {
    if (folder.empty())
        return -1;
    const std::filesystem::path path(folder);
    std::error_code error;
    // Errors making the parents are ignored; if they are missing, mkdir fails and the call returns
    // -1.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // An existing entry is accepted here; the open then refuses it unless it is a real folder, not
    // a symlink.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsOwnRegularFile(int folder, const char* name) {
    struct stat st {};
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

bool ReplaceFileInFolder(int folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> pieces[] = {bytes};
    return ReplaceFileInFolder(folder, name, pieces);
}

bool ReplaceFileInFolder(int folder, const std::string& name,
                         std::span<const std::span<const std::uint8_t>> pieces) {
    std::string part;
    int fd = -1;
    // O_EXCL makes a taken name fail with EEXIST, which alone earns another try, up to 8.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        part = TemporaryName();
        fd = ::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return false;
    bool written = true;
    // After the first failing piece, the rest are not written.
    for (const auto& piece : pieces) written = written && WriteAll(fd, piece);
    const bool closed = ::close(fd) == 0;
    // renameat replaces the target in one step; on any failure the partial file is removed.
    if (!written || !closed || ::renameat(folder, part.c_str(), folder, name.c_str()) != 0) {
        ::unlinkat(folder, part.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace lexoran
