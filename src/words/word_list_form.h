#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace lexoran {

// Why lines of a file would not be written back as they were (ListForm::changes).
enum ListChange : unsigned {
    kLineSplit = 1,       // a line that is not one word comes back as its words
    kLineDropped = 2,     // a blank line is left out
    kLineEnding = 4,      // a line ends otherwise than most (or not at all)
    kForeignLetters = 8,  // a character Windows-1252 has no byte for is lost
};

// How a word list file is laid out, as its load found it, so that a save writes the list back in
// the same form and can say beforehand what it would change.
//
// The program's own lists are Windows-1252 text, one word per CR LF line; their words are the
// runs of letters, as the solver wants them. Any other list (lines ended by LF alone, or UTF-8
// text) is an item per line, whatever the line holds ("AARP's" stays one item), with the UTF-8
// characters that Windows-1252 holds turned into those bytes.
struct ListForm {
    bool utf8 = false;             // read and written as UTF-8
    bool byteOrderMark = false;    // a UTF-8 file that starts with EF BB BF (kept)
    bool crlf = true;              // lines end with CR LF (else LF)
    bool wholeLines = false;       // items are whole lines (else runs of letters)
    std::size_t lines = 0;         // lines in the file; a last line without an ending counts
    std::size_t changedLines = 0;  // of them, lines a save would not write back as they were
    unsigned changes = 0;          // ListChange bits: how they would change
};

// The form of a file from its bytes: encoding, byte order mark, the line ending most lines have,
// and from those whether items are whole lines. Counts nothing.
ListForm ExamineList(std::string_view bytes);

// Turns the first `size` bytes of `bytes` into items ended by NUL, in place, as `form` says:
// whole lines (decoded from UTF-8 where the form says so; a character Windows-1252 lacks ends an
// item there), or runs of letters (every other byte becomes NUL). Counts the file's lines and
// those that a save would change into `form`. The buffer needs one byte past `size` (for the
// end of a last line without a line ending). Returns the length of the items; the bytes past it
// up to `size` are NUL. Looks at `cancel` before each line and stops there when it is set,
// returning the length kept so far.
std::size_t MakeItems(char* bytes, std::size_t size, ListForm& form,
                      const std::atomic<bool>& cancel);

// Replaces UTF-8 characters by their Windows-1252 bytes in place, for text known to be valid
// UTF-8; a character without one becomes a NUL. Returns the new length.
std::size_t DecodeUtf8(char* bytes, std::size_t size);

// Appends a Windows-1252 text to `out` as UTF-8.
void AppendAsUtf8(std::string& out, std::string_view windows1252);

}  // namespace lexoran
