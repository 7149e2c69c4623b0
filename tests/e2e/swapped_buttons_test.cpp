// A left-handed user has swapped the mouse buttons: Lexoran's clicks must still reach the game
// as the clicks a page acts on (the page logs only those), not as right clicks.
// The page fixture (GoogleTest) comes before Xlib, whose macros would break its templates.
#include "e2e/page_fixture.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "play/click.h"
#include "x11/pointer_mapping.h"

namespace lexoran::e2e {
namespace {

using testing::PointerMapping;

class SwappedButtonsTest : public PracticePageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PracticePageTest::SetUp());
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        mapping_.reset();
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }

    Display* display_ = nullptr;
    std::unique_ptr<PointerMapping> mapping_;
};

TEST_F(SwappedButtonsTest, TileAndSubmitClicksArriveAsLeftClicks) {
    open("start=game&board=SCARE/PLOTS/BRINE/GAMED");
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    GameLocator locator(*desktop_, pictures, [](const std::string&) {});
    ASSERT_TRUE(locator.LocateGame());
    mapping_ = std::make_unique<PointerMapping>(display_);
    ASSERT_TRUE(mapping_->swap13());
    ASSERT_TRUE(desktop_->buttonsSwapped());

    // S C A R E (row 0), as the play cycle clicks them: each tile's centre.
    const Point o = locator.gameOrigin();
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        ASSERT_TRUE(ClickAt(*desktop_, locator.gameWindow(), o.x + 10 + 64 * column, o.y - 207));
        const auto line =
            browser_.waitForEvent("\"target\":\"tile:" + std::to_string(column) + "\"");
        ASSERT_TRUE(line.has_value()) << "the page saw no click on the tile";
        EXPECT_EQ(line->rfind("{\"event\":\"click\"", 0), 0u) << *line;
    }
    ASSERT_TRUE(DoubleClickAt(*desktop_, locator.gameWindow(), locator.submitPoint().x,
                              locator.submitPoint().y));
    const auto submitted = browser_.waitForEvent("\"event\":\"submit\"");
    ASSERT_TRUE(submitted.has_value()) << "the page saw no submit";
    EXPECT_NE(submitted->find("\"word\":\"scare\",\"verdict\":\"ok\""), std::string::npos)
        << *submitted;
}

}  // namespace
}  // namespace lexoran::e2e
