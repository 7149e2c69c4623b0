#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lexoran::cli {

// The parts of lexoran-cli that need the toolkit: decoding picture formats other than BMP, and
// reading a settings file in a shape only the toolkit's own reader is sure of. They live in a
// module beside the program (lexoran-cli-qt.so), loaded by the first command that needs one, so
// that the commands which need neither start without loading the toolkit's libraries.

// A decoded picture, rows top down, three bytes a pixel: blue, green, red.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Whether a picture of that size may be decoded; false with the reason in `why`.
using PictureSizeCheck = bool (*)(int width, int height, std::string* why);

// What the module offers. A module of another build (another version) is not used.
struct QtParts {
    int version;
    // Decodes a picture file's bytes; false with the reason in `why`. The size is checked
    // before any pixel is decoded and again after.
    bool (*decodePicture)(const std::uint8_t* bytes, std::size_t size, PictureSizeCheck check,
                          DecodedPicture* out, std::string* why);
    // The PicturesFolder setting as lexoran reads it ("" when the settings give none).
    void (*picturesFolderSetting)(std::string* folder);
};
inline constexpr int kQtPartsVersion = 1;

// The module's one entry point, by this name.
inline constexpr const char* kQtPartsEntry = "lexoran_cli_qt_parts";
extern "C" {
using QtPartsEntry = const QtParts* (*)();
}

// The module, loaded on first use; null with the reason in `why` when it can't be.
const QtParts* LoadQtParts(std::string* why);

}  // namespace lexoran::cli
