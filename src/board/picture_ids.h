#pragma once

#include <array>

namespace lexoran::pictures {

// Resource numbers of the game pictures we carry (resources/bitmaps/<number>.bmp).
inline constexpr int kNewGame = 168;           // 95 x 26, the game's New Game button
inline constexpr int kNewGameGreyed = 3169;    // 95 x 26, the same button greyed
inline constexpr int kPlayAgain = 191;         // 73 x 14, caption of Play Again
inline constexpr int kOk = 166;                // 35 x 30, OK button
inline constexpr int kOkSecond = 3167;         // 36 x 16, part of the second style of OK button
inline constexpr int kOkSecondPatch = 176;     // 14 x 10, a patch of that button's face
inline constexpr int kBonusText = 170;         // 45 x 11, bonus-round words, red 126,0,0 on white
inline constexpr int kLetsBegin = 171;         // 73 x 10, part of the Let's Begin caption
inline constexpr int kShiftMarker = 137;       // 17 x 27, yellow hatch left of a shifted board
inline constexpr int kShiftMarkerSmall = 175;  // 10 x 16, a smaller piece of the same hatch

// One letter's strip: the tile drawn large, small and large highlighted, side by side, 47 high.
struct LetterStrip {
    char letter;
    int resourceId;
    int width;
};

// In alphabetical order, which is also the order exact reading tries them in.
inline constexpr std::array<LetterStrip, 26> kLetterStrips{{
    {'A', 139, 127}, {'B', 141, 124}, {'C', 142, 124}, {'D', 143, 125}, {'E', 144, 124},
    {'F', 145, 123}, {'G', 146, 125}, {'H', 147, 125}, {'I', 148, 145}, {'J', 149, 128},
    {'K', 150, 127}, {'L', 151, 125}, {'M', 152, 129}, {'N', 153, 125}, {'O', 154, 125},
    {'P', 155, 126}, {'Q', 163, 124}, {'R', 156, 124}, {'S', 158, 127}, {'T', 138, 125},
    {'U', 159, 148}, {'V', 160, 125}, {'W', 161, 129}, {'X', 162, 123}, {'Y', 157, 126},
    {'Z', 140, 122},
}};
inline constexpr int kLetterStripHeight = 47;

}  // namespace lexoran::pictures
