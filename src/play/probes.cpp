/*
 * Each question is answered the same way: the code locates the game, turns a fixed box given
 * relative to the game origin into window coordinates, and then either searches a stored picture
 * in that box or captures the box and tests its colours. Picture probes go through findAndClick,
 * which presses the spot it found. The colour probes first reduce the capture to two tones. A game
 * that can't be located reads as false, the same as a button that isn't there.
 */
#include "play/probes.h"

#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "board/window_pictures.h"
#include "play/click.h"

namespace lexoran {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBonusRed{126, 0, 0};
// ProbeBusy uses this tolerance, so a pixel counts as black when each channel is within 10 of 0.
constexpr int kDarkTolerance = 10;

// Probe boxes relative to the game origin.
constexpr Box kOkBox{120, -15, 170, 25};
// The second OK style gets a larger box than the first, and its patch picture is searched in the
// same box.
constexpr Box kOkSecondBox{107, -20, 192, 32};
constexpr Box kBonusBox{-39, -165, 164, -130};
constexpr Box kNewGameBox{350, -360, 455, -325};
constexpr Box kLetsBeginBox{80, 37, 190, 72};
constexpr Box kBusyBox{24, -22, 250, 16};

}  // namespace

// Every press passes through here, so setClicking(false) stops all presses while every answer
// stays the same.
void ScreenProbes::click(Point at) {
    if (clicking_)
        ClickAt(locator_.desktop(), locator_.gameWindow(), at.x, at.y);
}

// This returns true whenever the picture is found, whether or not it clicks, and any press lands
// on the point the search returned.
bool ScreenProbes::findAndClick(int resourceId, Box box, bool clickIt) {
    const auto found = FindBitmapInBox(locator_.desktop(), locator_.pictures(),
                                       locator_.gameWindow(), resourceId, box);
    if (!found)
        return false;
    if (clickIt)
        click(*found);
    return true;
}

// The corner is used as given, not offset from the game origin. Locating first still refreshes the
// window that the search and the click use.
bool ScreenProbes::ProbePlayAgain(Point corner) {
    if (!locator_.LocateGame())
        return false;
    return findAndClick(pictures::kPlayAgain, {corner.x, corner.y, corner.x + 80, corner.y + 32},
                        playAgain_);
}

std::optional<Box> ScreenProbes::boxFromOrigin(Box relative) {
    if (!locator_.LocateGame())
        return std::nullopt;
    const Point o = locator_.gameOrigin();
    return relative.translated(o.x, o.y);
}

std::optional<CxImage> ScreenProbes::captureFromOrigin(Box relative) {
    const auto box = boxFromOrigin(relative);
    if (!box)
        return std::nullopt;
    return CaptureWindowBox(locator_.desktop(), locator_.gameWindow(), *box);
}

bool ScreenProbes::ProbeOk() {
    const auto box = boxFromOrigin(kOkBox);
    return box && findAndClick(pictures::kOk, *box, true);
}

bool ScreenProbes::ProbeOkSecond() {
    const auto box = boxFromOrigin(kOkSecondBox);
    // The patch is searched only when the full second-style OK is missing, since || stops at the
    // first success.
    return box && (findAndClick(pictures::kOkSecond, *box, true) ||
                   findAndClick(pictures::kOkSecondPatch, *box, true));
}

bool ScreenProbes::ProbeNewGame() {
    const auto box = boxFromOrigin(kNewGameBox);
    return box && findAndClick(pictures::kNewGame, *box, true);
}

bool ScreenProbes::ProbeLetsBegin() {
    const auto box = boxFromOrigin(kLetsBeginBox);
    return box && findAndClick(pictures::kLetsBegin, *box, true);
}

bool ScreenProbes::ProbeBonusRound() {
    const auto shot = captureFromOrigin(kBonusBox);
    if (!shot)
        return false;
    const auto text = locator_.pictures().load(pictures::kBonusText);
    // A missing or invalid bonus picture answers false, the same as no bonus round.
    if (!text || !text->isValid())
        return false;
    // Only the bonus text is drawn in exactly this red; everything else turns white, so the
    // text is found whatever lies behind it.
    return FindImage(TwoToneImage(*shot, kBonusRed, kWhite, 0), *text).has_value();
}

bool ScreenProbes::ProbeBusy() {
    const auto shot = captureFromOrigin(kBusyBox);
    if (!shot)
        return false;
    // A single near-black pixel is enough to call the band busy.
    return CountColourPixels(TwoToneImage(*shot, kBlack, kWhite, kDarkTolerance), kBlack) > 0;
}

}  // namespace lexoran
