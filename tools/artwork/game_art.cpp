// The game's pictures: what the practice page draws, and the pieces of it Lexoran searches for.
//
// Reading rules the tiles are built for:
// - letters are pure black and hard-edged; nothing else on a tile, and nothing on a blank tile,
//   has all three channels at 8 or below, so two-toning keeps exactly the letter pixels;
// - a letter's strip holds its plain tile, its small letter and its highlighted tile, each with
//   the same rows as on the page, so a capture of either tile occurs in the strip as it is;
// - the small letter sits on the strip at the same height as on a two-letter tile, with room
//   around it, so both halves of a two-letter tile, two-toned, occur in the two-toned strip.
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "artwork.h"
#include "board/picture_ids.h"
#include "raster.h"

namespace art {
namespace {

namespace ids = lexoran::pictures;

struct TileStyle {
    QColor border, light, fill, shade;
};
const TileStyle kPlainTile{{126, 86, 36}, {252, 238, 204}, {240, 214, 158}, {204, 170, 112}};
const TileStyle kLitTile{{30, 80, 150}, {214, 236, 252}, {150, 205, 245}, {104, 160, 214}};
const QColor kInk(0, 0, 0);
const QColor kBoard(34, 94, 70);
const QColor kBlankFill(46, 106, 82);
const QColor kBlankEdge(64, 128, 100);
const QColor kBonusRed(126, 0, 0);

constexpr int kTile = 40;
constexpr int kStripTileTop = 3;  // strip rows above and below a tile show the board
constexpr int kLargePixels = 28;
constexpr int kSmallPixels = 14;
constexpr int kSmallCellWidth = 12;  // a small letter is centred in a 12-column cell
constexpr int kSmallCellHeight = 20;
constexpr int kSmallCellTop = 10;   // tile row of the cell's top
constexpr int kSmallBaseline = 16;  // cell row of the small letters' baseline
constexpr int kLeftCellX = 1;       // tile column of the left cell: inside the left 13
constexpr int kRightCellX = 27;     // of the right cell: inside the right 13 (and 15)

QImage TileFace(const TileStyle& style) {
    QImage tile = Canvas(kTile, kTile, style.fill);
    for (int i = 0; i < kTile; ++i) {
        tile.setPixelColor(i, 0, style.border);
        tile.setPixelColor(i, kTile - 1, style.border);
        tile.setPixelColor(0, i, style.border);
        tile.setPixelColor(kTile - 1, i, style.border);
    }
    for (int i = 1; i < kTile - 1; ++i) {
        tile.setPixelColor(i, 1, style.light);
        tile.setPixelColor(1, i, style.light);
        tile.setPixelColor(i, kTile - 2, style.shade);
        tile.setPixelColor(kTile - 2, i, style.shade);
    }
    return tile;
}

QImage BlankTile() {
    QImage tile = Canvas(kTile, kTile, kBlankFill);
    for (int i = 0; i < kTile; ++i) {
        tile.setPixelColor(i, 0, kBlankEdge);
        tile.setPixelColor(i, kTile - 1, kBlankEdge);
        tile.setPixelColor(0, i, kBlankEdge);
        tile.setPixelColor(kTile - 1, i, kBlankEdge);
    }
    return tile;
}

struct Letters {
    std::array<Glyph, 26> large;
    std::array<Glyph, 26> small;
    int largeBaseline = 0;  // tile row
};

Letters MakeLetters(const QString& family = kSans) {
    Letters letters;
    const int capHeight = RenderText(QStringLiteral("H"), kLargePixels, true, 0, family).ascent;
    letters.largeBaseline = (kTile + capHeight) / 2;
    for (int i = 0; i < 26; ++i) {
        const QString text(QChar('A' + i));
        letters.large[i] = RenderText(text, kLargePixels, true, 0, family);
        // Wide letters get a smaller size until they fit their cell, so halves never touch.
        for (int pixels = kSmallPixels; pixels > 8; --pixels) {
            letters.small[i] = RenderText(text, pixels, true, 0, family);
            if (letters.small[i].width <= kSmallCellWidth)
                break;
        }
    }
    return letters;
}

QImage LetterTile(const Letters& letters, int index, const TileStyle& style, QColor ink = kInk) {
    QImage tile = TileFace(style);
    const Glyph& g = letters.large[index];
    Stamp(tile, g, (kTile - g.width) / 2, letters.largeBaseline, ink);
    return tile;
}

// The small letter as the page stamps it: a cell of transparent pixels and black ink.
QImage SmallCell(const Letters& letters, int index, QColor ink = kInk) {
    QImage cell(kSmallCellWidth, kSmallCellHeight, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    const Glyph& g = letters.small[index];
    Stamp(cell, g, (kSmallCellWidth - g.width) / 2, kSmallBaseline, ink);
    return cell;
}

void Blit(QImage& target, const QImage& source, int x, int y) {
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(x, y, source);
}

QImage LetterStrip(const Letters& letters, int index, int width) {
    QImage strip = Canvas(width, ids::kLetterStripHeight, kBoard);
    Blit(strip, LetterTile(letters, index, kPlainTile), 0, kStripTileTop);
    Blit(strip, LetterTile(letters, index, kLitTile), width - kTile, kStripTileTop);
    // The small letter on a plain tile face, at the rows a two-letter tile gives it.
    const int sectionWidth = width - 2 * kTile;
    QPainter(&strip).fillRect(kTile, kStripTileTop, sectionWidth, kTile, kPlainTile.fill);
    Blit(strip, SmallCell(letters, index), kTile + (sectionWidth - kSmallCellWidth) / 2,
         kStripTileTop + kSmallCellTop);
    return strip;
}

QImage Hatch(int width, int height) {
    QImage hatch = Canvas(width, height, QColor(250, 214, 40));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x + y) % 8 < 3)
                hatch.setPixelColor(x, y, QColor(178, 138, 18));
        }
    }
    return hatch;
}

// The three colours of a game button: its face, its rim and the light along its top.
struct ButtonPaint {
    QColor face, edge, top;
};
const ButtonPaint kOrangeButton{QColor(232, 122, 32), QColor(150, 66, 10), QColor(244, 160, 80)};
const ButtonPaint kGreyButton{QColor(150, 150, 150), QColor(110, 110, 110), QColor(172, 172, 172)};
const ButtonPaint kGreenButton{QColor(60, 160, 70), QColor(20, 90, 30), QColor(110, 200, 110)};
const ButtonPaint kBlueButton{QColor(60, 110, 200), QColor(20, 50, 120), QColor(110, 150, 225)};

QImage RoundButton(int width, int height, const ButtonPaint& paint, const QString& text,
                   int textPixels, QColor textColour, bool smoothText,
                   const QString& family = kSans, QColor around = QColor(28, 70, 100)) {
    const QColor& face = paint.face;
    const QColor& edge = paint.edge;
    const QColor& top = paint.top;
    QImage image = Canvas(width, height, around);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(edge, 2));
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 6, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(top);
        painter.drawRoundedRect(QRectF(3, 3, width - 6, (height - 6) / 2.0), 4, 4);
    }
    if (smoothText) {
        DrawSmoothText(image, image.rect(), text, textPixels, textColour, true, family);
    } else {
        StampCentred(image, RenderText(text, textPixels, true, 0, family), image.rect(),
                     textColour);
    }
    return image;
}

// Crops centred on the middle of a button.
QImage CentreCrop(const QImage& image, int width, int height) {
    return image.copy((image.width() - width) / 2, (image.height() - height) / 2, width, height);
}

QImage BonusBox(int kind) {  // 0 closed, 1 opened and empty, 2 the prize
    QImage box = Canvas(60, 60, QColor(28, 70, 100));
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(90, 50, 20), 2));
    painter.setBrush(kind == 0 ? QColor(190, 120, 50) : QColor(120, 80, 40));
    painter.drawRect(QRectF(4, 10, 52, 44));
    if (kind == 0) {
        painter.setBrush(QColor(230, 190, 60));
        painter.drawRect(QRectF(26, 10, 8, 44));
        painter.drawRect(QRectF(2, 6, 56, 12));
    } else if (kind == 2) {
        painter.setBrush(QColor(255, 220, 60));
        painter.setPen(QPen(QColor(170, 120, 10), 2));
        painter.drawEllipse(QRectF(16, 18, 28, 28));
    }
    return box;
}

struct Output {
    QString root;
    bool ok = true;
    QString pageFolder = QStringLiteral("/practice/img/");
    void bmp(int id, const QImage& image) {
        ok = SaveBmp(image, root + QStringLiteral("/resources/bitmaps/%1.bmp").arg(id)) && ok;
    }
    void png(const QString& name, const QImage& image) {
        ok = SavePng(image, root + pageFolder + name) && ok;
    }
};

// The second look: a serif face, slate tiles lit in rose, violet and teal buttons on a dark
// plum table. Letters stay nearly black (every channel at most 8), as the reader's two-tone
// rule needs; everything else on a tile is far lighter.
const TileStyle kSecondPlainTile{{70, 78, 96}, {236, 240, 246}, {204, 212, 226}, {150, 160, 182}};
const TileStyle kSecondLitTile{{150, 40, 80}, {255, 228, 236}, {246, 186, 204}, {214, 130, 160}};
const QColor kSecondInk(6, 2, 8);
const QColor kSecondTable(60, 30, 70);
const ButtonPaint kVioletButton{QColor(120, 70, 190), QColor(60, 20, 110), QColor(160, 120, 220)};
const ButtonPaint kSecondGreyButton{QColor(130, 124, 140), QColor(90, 84, 100),
                                    QColor(160, 154, 170)};
const ButtonPaint kTealButton{QColor(20, 150, 150), QColor(0, 80, 80), QColor(90, 200, 200)};

}  // namespace

bool DrawGameArt(const QString& repoRoot) {
    Output out{repoRoot};
    const Letters letters = MakeLetters();

    // Letter strips, and the page's tile atlas: column i the letter 'A' + i, then the bare face,
    // then the blank slot; row 0 plain, row 1 highlighted.
    QImage atlas = Canvas(28 * kTile, 2 * kTile, kBoard);
    QImage smallAtlas(26 * kSmallCellWidth, kSmallCellHeight, QImage::Format_ARGB32);
    smallAtlas.fill(Qt::transparent);
    for (const auto& strip : ids::kLetterStrips) {
        const int i = strip.letter - 'A';
        out.bmp(strip.resourceId, LetterStrip(letters, i, strip.width));
        Blit(atlas, LetterTile(letters, i, kPlainTile), i * kTile, 0);
        Blit(atlas, LetterTile(letters, i, kLitTile), i * kTile, kTile);
        QPainter painter(&smallAtlas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(i * kSmallCellWidth, 0, SmallCell(letters, i));
    }
    Blit(atlas, TileFace(kPlainTile), 26 * kTile, 0);
    Blit(atlas, TileFace(kLitTile), 26 * kTile, kTile);
    Blit(atlas, BlankTile(), 27 * kTile, 0);
    Blit(atlas, BlankTile(), 27 * kTile, kTile);
    out.png(QStringLiteral("tiles.png"), atlas);
    out.png(QStringLiteral("small.png"), smallAtlas);
    // The same two atlases as BMPs, for the tests that build tiles the way the page does: the
    // small letters' transparent pixels come out white there, their ink stays black.
    QImage smallOnWhite = Canvas(smallAtlas.width(), smallAtlas.height(), Qt::white);
    Blit(smallOnWhite, smallAtlas, 0, 0);
    out.ok = SaveBmp(atlas, repoRoot + QStringLiteral("/practice/img/tiles.bmp")) && out.ok;
    out.ok = SaveBmp(smallOnWhite, repoRoot + QStringLiteral("/practice/img/small.bmp")) && out.ok;

    // The hatch left of a shifted board, and two pieces of it.
    const QImage hatch = Hatch(33, 51);
    out.png(QStringLiteral("hatch.png"), hatch);
    out.bmp(ids::kShiftMarker, hatch.copy(8, 12, 17, 27));
    out.bmp(ids::kShiftMarkerSmall, hatch.copy(3, 3, 10, 16));

    // New Game, active and greyed: the page draws them whole.
    const QImage newGame =
        RoundButton(95, 26, kOrangeButton, QStringLiteral("NEW GAME"), 13, Qt::white, true);
    const QImage newGameGrey = RoundButton(95, 26, kGreyButton, QStringLiteral("NEW GAME"), 13,
                                           QColor(214, 214, 214), true);
    out.png(QStringLiteral("newgame.png"), newGame);
    out.png(QStringLiteral("newgame-grey.png"), newGameGrey);
    out.bmp(ids::kNewGame, newGame);
    out.bmp(ids::kNewGameGreyed, newGameGrey);

    // OK, first style: the whole button.
    const QImage ok = RoundButton(35, 30, kGreenButton, QStringLiteral("OK"), 14, Qt::white, true);
    out.png(QStringLiteral("ok.png"), ok);
    out.bmp(ids::kOk, ok);

    // OK, second style: a wider blue button; a piece of it, and a patch of its face with part of
    // the caption, for when the piece is covered.
    const QImage ok2 = RoundButton(46, 22, kBlueButton, QStringLiteral("OK"), 13, Qt::white, true);
    out.png(QStringLiteral("ok2.png"), ok2);
    out.bmp(ids::kOkSecond, ok2.copy(5, 3, 36, 16));
    out.bmp(ids::kOkSecondPatch, ok2.copy(14, 8, 14, 10));

    // Play Again and Let's Begin: buttons whose captions we search.
    const QImage playAgain =
        RoundButton(100, 30, kOrangeButton, QStringLiteral("PLAY AGAIN"), 11, Qt::white, false);
    out.png(QStringLiteral("playagain.png"), playAgain);
    out.bmp(ids::kPlayAgain, CentreCrop(playAgain, 73, 14));
    const QImage letsBegin =
        RoundButton(100, 28, kGreenButton, QStringLiteral("LET'S BEGIN"), 10, Qt::white, false);
    out.png(QStringLiteral("letsbegin.png"), letsBegin);
    out.bmp(ids::kLetsBegin, CentreCrop(letsBegin, 73, 10));

    // The bonus banner: red words on white, hard-edged, so its red is exactly one colour.
    QImage banner = Canvas(190, 22, Qt::white);
    const Glyph bonusWords = RenderText(QStringLiteral("BONUS ROUND!"), 14, true, 1);
    const int wordsLeft = (banner.width() - bonusWords.width) / 2;
    const int wordsTop = (banner.height() - bonusWords.height) / 2;
    Stamp(banner, bonusWords, wordsLeft, wordsTop + bonusWords.ascent, kBonusRed);
    out.png(QStringLiteral("bonus.png"), banner);
    out.bmp(ids::kBonusText, banner.copy(wordsLeft - 1, wordsTop - 1, 45, 11));

    out.png(QStringLiteral("box-closed.png"), BonusBox(0));
    out.png(QStringLiteral("box-empty.png"), BonusBox(1));
    out.png(QStringLiteral("box-prize.png"), BonusBox(2));
    return out.ok;
}

bool DrawSecondLookArt(const QString& repoRoot) {
    Output out{repoRoot};
    out.pageFolder = QStringLiteral("/practice/img/theme2/");
    const Letters letters = MakeLetters(kSerif);

    // The same atlases as the first look's: column i the letter 'A' + i, then the bare face,
    // then the blank slot; row 0 plain, row 1 highlighted. Blank slots stay the first look's.
    QImage atlas = Canvas(28 * kTile, 2 * kTile, kSecondTable);
    QImage smallAtlas(26 * kSmallCellWidth, kSmallCellHeight, QImage::Format_ARGB32);
    smallAtlas.fill(Qt::transparent);
    for (int i = 0; i < 26; ++i) {
        Blit(atlas, LetterTile(letters, i, kSecondPlainTile, kSecondInk), i * kTile, 0);
        Blit(atlas, LetterTile(letters, i, kSecondLitTile, kSecondInk), i * kTile, kTile);
        QPainter painter(&smallAtlas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(i * kSmallCellWidth, 0, SmallCell(letters, i, kSecondInk));
    }
    Blit(atlas, TileFace(kSecondPlainTile), 26 * kTile, 0);
    Blit(atlas, TileFace(kSecondLitTile), 26 * kTile, kTile);
    Blit(atlas, BlankTile(), 27 * kTile, 0);
    Blit(atlas, BlankTile(), 27 * kTile, kTile);
    out.png(QStringLiteral("tiles.png"), atlas);
    out.png(QStringLiteral("small.png"), smallAtlas);
    // As BMPs too, for the tests that teach Lexoran this look from tiles built as the page
    // builds them (the small letters on white).
    QImage smallOnWhite = Canvas(smallAtlas.width(), smallAtlas.height(), Qt::white);
    Blit(smallOnWhite, smallAtlas, 0, 0);
    out.ok = SaveBmp(atlas, repoRoot + out.pageFolder + QStringLiteral("tiles.bmp")) && out.ok;
    out.ok =
        SaveBmp(smallOnWhite, repoRoot + out.pageFolder + QStringLiteral("small.bmp")) && out.ok;

    const QColor area(60, 30, 70);
    out.png(QStringLiteral("newgame.png"),
            RoundButton(95, 26, kVioletButton, QStringLiteral("New Game"), 14, Qt::white, true,
                        kSerif, area));
    out.png(QStringLiteral("newgame-grey.png"),
            RoundButton(95, 26, kSecondGreyButton, QStringLiteral("New Game"), 14,
                        QColor(220, 216, 226), true, kSerif, area));
    out.png(QStringLiteral("ok.png"), RoundButton(35, 30, kTealButton, QStringLiteral("OK"), 14,
                                                  Qt::white, true, kSerif, area));
    out.png(QStringLiteral("ok2.png"), RoundButton(46, 22, kVioletButton, QStringLiteral("OK"), 13,
                                                   Qt::white, true, kSerif, area));
    out.png(QStringLiteral("playagain.png"),
            RoundButton(100, 30, kVioletButton, QStringLiteral("Play Again"), 12, Qt::white, false,
                        kSerif, area));
    out.png(QStringLiteral("letsbegin.png"),
            RoundButton(100, 28, kTealButton, QStringLiteral("Let's Begin"), 11, Qt::white, false,
                        kSerif, area));
    return out.ok;
}

}  // namespace art
