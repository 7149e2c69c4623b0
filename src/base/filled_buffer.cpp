#include "base/filled_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lexoran {

void PopulatePages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Only whole pages inside the buffer: the ones at its ends may hold other allocations.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace lexoran
