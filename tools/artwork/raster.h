#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace art {

// A hard-edged run of text: which pixels of its tight box are ink. Our letters must never be
// anti-aliased, so that every letter pixel is either pure ink or untouched background.
struct Glyph {
    int width = 0;
    int height = 0;
    int ascent = 0;  // rows from the top of the box down to the baseline
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[std::size_t(y) * width + x]; }
};

// The typefaces we draw with (fonts-dejavu-core): the first look of the game uses the sans,
// the second one the serif.
inline const QString kSans = QStringLiteral("DejaVu Sans");
inline const QString kSerif = QStringLiteral("DejaVu Serif");

// Renders text (bold unless told otherwise) at a pixel size, without smoothing.
Glyph RenderText(const QString& text, int pixelSize, bool bold = true, int letterSpacing = 0,
                 const QString& family = kSans);

// Paints the glyph's ink in one colour, its box's left edge at x and its baseline at row y.
void Stamp(QImage& image, const Glyph& glyph, int x, int baselineY, QColor colour);

// Paints the glyph centred in a box, vertically by its ink box.
void StampCentred(QImage& image, const Glyph& glyph, QRect box, QColor colour);

// A fresh opaque 24-bit-clean canvas filled with one colour.
QImage Canvas(int width, int height, QColor fill);

// Smooth (anti-aliased) text for chrome that nobody reads by pixels.
void DrawSmoothText(QImage& image, QRect box, const QString& text, int pixelSize, QColor colour,
                    bool bold = true, const QString& family = kSans);

// Writers. BMPs are 24 bits per pixel; PNGs are untagged sRGB (no gAMA, iCCP or sRGB chunk),
// so a browser puts their pixels on screen unchanged.
bool SaveBmp(const QImage& image, const QString& path);
bool SavePng(const QImage& image, const QString& path);

}  // namespace art
