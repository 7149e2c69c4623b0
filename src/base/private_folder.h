#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lexoran {

// Files of ours in a folder of the user's cache or data, where another program (or another
// user, for a folder named on the command line) may have put anything under any name.

// The folder, opened without following a symlink in its place; made, readable by the user
// alone, when it is missing (its parents as well). -1 when it can't be had as a real folder.
int OpenPrivateFolder(const std::string& folder);

// Whether the entry is a regular file of ours: a link planted there, a FIFO or another user's
// file is not.
bool IsOwnRegularFile(int folder, const char* name);

// Writes `bytes` as the file `name` in the open folder: first under a fresh, unguessable name
// that must not exist yet, then renamed into place, so nothing that lies in the folder under
// any name is written through. False, with nothing left behind, when any step fails.
bool ReplaceFileInFolder(int folder, const std::string& name, std::span<const std::uint8_t> bytes);
// The same for a file written in pieces, one after the other.
bool ReplaceFileInFolder(int folder, const std::string& name,
                         std::span<const std::span<const std::uint8_t>> pieces);

}  // namespace lexoran
