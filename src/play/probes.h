#pragma once

#include <optional>

#include "base/cximage.h"
#include "base/geometry.h"
#include "board/game_locator.h"

namespace lexoran {

// Questions about the game's screen, each answered from one fixed box of the game window
// relative to the game origin: is there a Play Again, an OK, a bonus round, a New Game, a
// Let's Begin button, or anything dark in the word band? Most probes also press the button
// they found. A probe never changes the board and never shows a status text.
class ScreenProbes {
public:
    // `playAgain` is the "Always play again" setting: without it the Play Again probe only
    // looks.
    explicit ScreenProbes(GameLocator& locator, bool playAgain = true)
        : locator_(locator), playAgain_(playAgain) {}

    void setPlayAgain(bool on) { playAgain_ = on; }
    bool playAgain() const { return playAgain_; }
    // With clicking off, every probe answers as usual but presses nothing (for diagnosis).
    void setClicking(bool on) { clicking_ = on; }
    bool clicking() const { return clicking_; }

    // The Play Again caption in the 80 x 32 box whose top-left corner is `corner`; clicked only
    // while the setting is on. True when found, clicked or not.
    bool ProbePlayAgain(Point corner);
    bool ProbeOk();          // the OK button of the first style; clicked
    bool ProbeOkSecond();    // the OK button of the second style, or a patch of it; clicked
    bool ProbeBonusRound();  // the bonus-round text in its exact red; not clicked
    bool ProbeNewGame();     // the active New Game button; clicked
    bool ProbeLetsBegin();   // the Let's Begin button; clicked
    bool ProbeBusy();        // a pixel with every channel at most 10 in the word band

private:
    // Locates the game and turns a box given relative to its origin into window coordinates;
    // nullopt when the game can't be located.
    std::optional<Box> boxFromOrigin(Box relative);
    // A capture of such a box; nullopt when the game can't be located or the capture fails.
    std::optional<CxImage> captureFromOrigin(Box relative);
    // Searches the picture in the box (window coordinates) and clicks its centre when `click`
    // allows.
    bool findAndClick(int resourceId, Box box, bool click);
    void click(Point at);

    GameLocator& locator_;
    bool playAgain_;
    bool clicking_ = true;
};

}  // namespace lexoran
