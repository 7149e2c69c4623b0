#pragma once
// The test fixture of the end-to-end tests: the X11 desktop, opened before each test, and the
// practice page in a browser of the test's own, opened by the test with the query it needs.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/cximage.h"
#include "base/geometry.h"
#include "e2e/harness.h"
#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"

namespace lexoran::e2e {

class PracticePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        desktop_ = OpenX11Desktop(&whyNot);
        ASSERT_TRUE(desktop_) << whyNot;
    }

    // Opens bin/practice/index.html?<query> and waits until the game is on screen.
    void open(const std::string& query) {
        std::string whyNot;
        ASSERT_TRUE(browser_.openGame(*desktop_, query, &whyNot)) << whyNot;
    }

    // A capture of, or a click at, a place given relative to the game origin.
    std::optional<CxImage> capture(Box box) {
        return CaptureFromOrigin(*desktop_, browser_.window(), browser_.origin(), box);
    }
    void click(Point at, int clicks = 1) {
        ClickFromOrigin(*desktop_, browser_.window(), browser_.origin(), at, clicks);
    }

    // Double-clicks the bonus box that the page's bonus event says holds the prize.
    void pickPrize(const std::string& bonusEvent) {
        const std::size_t at = bonusEvent.find("\"prize\":");
        ASSERT_NE(at, std::string::npos) << bonusEvent;
        const int prize = bonusEvent[at + 8] - '0';
        const int centres[3] = {-188, -96, 5};
        click({228, centres[prize]}, 2);
    }

    std::unique_ptr<Desktop> desktop_;
    PracticeBrowser browser_;
};

}  // namespace lexoran::e2e
