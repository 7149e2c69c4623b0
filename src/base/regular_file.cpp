#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>

namespace lexoran {
namespace {

std::string Describe(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "does not exist";
        case EISDIR:
            return "is a folder";
        default:
            return std::string("is not readable (") + std::strerror(error) + ")";
    }
}

std::string NotRegular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
}

}  // namespace

InputFile::InputFile(const std::string& path) {
    // Looking first keeps us from opening a device at all (opening some has effects of its own).
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        error_ = Describe(errno);
        return;
    }
    if (!S_ISREG(before.st_mode)) {
        error_ = NotRegular(before);
        return;
    }
    // Non-blocking, because the path may have been swapped for a FIFO since we looked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error_ = Describe(errno);
        return;
    }
    struct stat info {};
    const bool looked = ::fstat(fd, &info) == 0;
    if (!looked || !S_ISREG(info.st_mode) || info.st_size < 0) {
        error_ = looked ? NotRegular(info) : Describe(errno);
        ::close(fd);
        return;
    }
    // Regular files ignore the flag, but whoever reads from us should not have to think of it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
}

InputFile::~InputFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string* why) {
    out.clear();
    const auto fail = [why](std::string message) {
        if (why)
            *why = std::move(message);
        return false;
    };
    InputFile file(path);
    if (!file.isOpen())
        return fail(file.error());
    if (file.size() > maxBytes) {
        return fail("is too large (" + std::to_string(file.size()) + " bytes, at most " +
                    std::to_string(maxBytes) + ")");
    }
    try {
        out.resize(static_cast<std::size_t>(file.size()));
    } catch (const std::bad_alloc&) {
        return fail("is too large to hold in memory");
    }
    // A file that shrinks meanwhile gives what it has; one that grows is read to its old size.
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(file.fd(), out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.clear();
            return fail(Describe(errno));
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

Fd::~Fd() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool Fd::Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

}  // namespace lexoran
