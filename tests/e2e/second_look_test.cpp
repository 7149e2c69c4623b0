// Teaching Lexoran another look of the game, in Chromium, with lexoran-cli run as a user types
// it: the practice page's second look (theme=2) is not found with the pictures we carry; after
// grabbing its New Game button (by a click the page never sees) and learning the letters of two
// boards, the game is found and random boards of that look are read exactly. Before it learns
// them, the tiles it cannot read are kept as pictures, once each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "e2e/harness.h"
#include "e2e/lexoran_process.h"
#include "platform/x11/x11_desktop.h"
#include "play/click.h"

namespace lexoran::e2e {
namespace {

struct Typed {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a command line in the shell, as typed in a terminal: lexoran-cli is found on the PATH.
Typed Type(const std::string& line, const std::string& scratch) {
    const std::string errFile = scratch + "/stderr.txt";
    Typed run;
    FILE* pipe = ::popen((line + " 2>" + errFile).c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

int Field(const std::string& event, const std::string& name) {
    const std::size_t at = event.find("\"" + name + "\":");
    return at == std::string::npos ? -100000 : std::atoi(event.c_str() + at + name.size() + 3);
}

std::string BoardOf(const std::string& gameEvent) {
    const std::size_t at = gameEvent.find("\"board\":\"");
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + 9;
    return gameEvent.substr(from, gameEvent.find('"', from) - from);
}

class SecondLook : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        desktop_ = OpenX11Desktop(&whyNot);
        ASSERT_TRUE(desktop_) << whyNot;
        char dir[] = "/tmp/lexoran-second-look-XXXXXX";
        ASSERT_TRUE(::mkdtemp(dir));
        home_ = dir;
        // A user of their own: fresh data and settings folders, and lexoran-cli on the PATH.
        ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (std::string(LEXORAN_BINARY_DIR ":") + (path ? path : "")).c_str(), 1);
    }
    void TearDown() override {
        browser_.reset();
        std::filesystem::remove_all(home_);
    }

    // Opens the page and waits for it to be drawn; the game's origin in window coordinates
    // comes from what the page says of its own placement.
    void open(const std::string& query) {
        browser_.reset();
        browser_ = std::make_unique<PracticeBrowser>();
        window_ = 0;
        std::string whyNot;
        ASSERT_TRUE(browser_->start(query, &whyNot)) << whyNot;
        ASSERT_TRUE(browser_->waitForEvent("\"event\":\"ready\"", 15000));
        const auto zoom = browser_->waitForEvent("\"event\":\"zoom\"");
        ASSERT_TRUE(zoom);
        TitleQuery title;
        title.wanted = {"in word craft"};
        for (int i = 0; i < 100 && !window_; ++i) {
            window_ = FindWindowByTitle(*desktop_, title);
            if (!window_)
                desktop_->sleep(50);
        }
        ASSERT_NE(window_, 0u);
        const auto info = desktop_->window(window_);
        ASSERT_TRUE(info);
        origin_ = {info->client.left - info->frame.left + Field(*zoom, "x0"),
                   info->client.top - info->frame.top + Field(*zoom, "y0")};
        desktop_->sleep(300);  // the first frame of the page
    }
    void click(Point fromOrigin) { ClickFromOrigin(*desktop_, window_, origin_, fromOrigin); }
    Typed type(const std::string& line) { return Type(line, home_); }
    // Waits (bounded) for an event of that kind whose "game" is `game` and that holds `text`.
    std::optional<std::string> waitForGameEvent(const std::string& kind, int game,
                                                const std::string& text = "") {
        for (int i = 0; i < 250; ++i) {
            for (const std::string& e : browser_->events()) {
                if (e.find("\"event\":\"" + kind + "\"") != std::string::npos &&
                    Field(e, "game") == game && e.find(text) != std::string::npos) {
                    return e;
                }
            }
            desktop_->sleep(20);
        }
        return std::nullopt;
    }
    // Waits (bounded) until the command typed last has said `text` on stderr.
    bool waitForPrompt(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            desktop_->sleep(25);
            std::ifstream in(home_ + "/stderr.txt");
            const std::string said{std::istreambuf_iterator<char>(in), {}};
            if (said.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string picturesFolder() const { return home_ + "/data/lexoran/pictures"; }

    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<PracticeBrowser> browser_;
    WindowId window_ = 0;
    Point origin_;
    std::string home_;
};

TEST_F(SecondLook, GrabbedAndLearnedItIsFoundAndRandomBoardsReadExactly) {
    // First board: 20 letters, on the second look.
    ASSERT_NO_FATAL_FAILURE(
        open("theme=2&seed=5&start=game&round=900&board=ABCDE/FGHIJ/KLMNO/PQRST"));

    Typed r = type("lexoran-cli locate");
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out.find("origin:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("earching for game area"), std::string::npos) << r.out;

    // grab 168, then a click on the button's top-left pixel; the page must not see it.
    const std::size_t eventsBefore = browser_->events().size();
    auto grab = std::async(std::launch::async, [this] { return type("lexoran-cli grab 168"); });
    ASSERT_TRUE(waitForPrompt("Click the top-left pixel of picture 168"));
    click({354, -357});
    r = grab.get();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, picturesFolder() + "/168.bmp\n");
    desktop_->sleep(300);
    for (std::size_t i = eventsBefore; i < browser_->events().size(); ++i)
        EXPECT_EQ(browser_->events()[i].find("click"), std::string::npos) << browser_->events()[i];

    // A right click instead cancels, and saves nothing.
    auto cancelled =
        std::async(std::launch::async, [this] { return type("lexoran-cli grab 3169"); });
    ASSERT_TRUE(waitForPrompt("Click the top-left pixel of picture 3169"));
    const auto frame = desktop_->window(window_)->frame;
    desktop_->movePointer({frame.left + origin_.x + 100, frame.top + origin_.y - 100});
    desktop_->injectButton(MouseButton::Right, true);
    desktop_->injectButton(MouseButton::Right, false);
    r = cancelled.get();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cancelled"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(picturesFolder() + "/3169.bmp"));

    r = type("lexoran-cli locate");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("origin: " + std::to_string(origin_.x) + " " + std::to_string(origin_.y)),
              std::string::npos)
        << r.out;

    // Found but not read yet: the tiles read as nothing (with our strips a few letters of this
    // look pass for others) are kept as pictures, each once.
    const std::string kept = home_ + "/unread";
    for (const bool first : {true, false}) {
        r = type("lexoran-cli scan --keep-unread " + kept);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string board = r.out.substr(0, 24);
        const int unread = int(std::count(board.begin(), board.end(), '.'));
        EXPECT_GE(unread, 15) << r.out;
        EXPECT_NE(r.err.find(std::to_string(first ? unread : 0) +
                             " new unreadable tile pictures kept in " + kept),
                  std::string::npos)
            << r.err;
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(kept))
            files += e.path().extension() == ".png";
        EXPECT_EQ(files, unread);  // the board's letters are all different
    }

    r = type("lexoran-cli learn-letters ABCDE/FGHIJ/KLMNO/PQRST --highlighted");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("read back: ABCDE/FGHIJ/KLMNO/PQRST (as typed)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("letters lacking: UVWXYZ\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("highlighted letters known: ABCDEFGHIJKLMNOPQRST\n"), std::string::npos)
        << r.out;
    // Each tile was clicked once, and the one-letter word left was refused: the board stands.
    EXPECT_TRUE(browser_->waitForEvent("\"verdict\":\"length\""));

    // Second board: the other six letters, and two-letter tiles for the small letters.
    const std::string second = "UVWXY/Z[QU][TH][ER][IN]/[AN][ES][ON][RE][ST]/[EN][ED][HE][QU][TH]";
    ASSERT_NO_FATAL_FAILURE(open("theme=2&seed=6&start=game&round=900&board=" + second));
    r = type("lexoran-cli learn-letters '" + second + "' --highlighted");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("read back: " + second + " (as typed)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("letters lacking: (none)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("small letters known: ADEHINOQRSTU\n"), std::string::npos) << r.out;

    // Random boards of that look, some shifted, many with two-letter tiles (dealt plainly, as
    // boards dealt for words seldom keep them), read exactly: New Game and Let's Begin deal each
    // new one.
    ASSERT_NO_FATAL_FAILURE(open(
        "theme=2&seed=77&start=game&round=900&pairs=0.3&shift=alternate&bonusEvery=0&deal=plain"));
    for (int game = 1; game <= 20; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        if (game > 1) {
            click({401, -344});
            ASSERT_TRUE(waitForGameEvent("screen", game - 1, "\"name\":\"start\""));
            click({135, 54});
        }
        const auto dealt = waitForGameEvent("game", game);
        ASSERT_TRUE(dealt) << browser_->events().back();
        // One tile lit, as when a word is being built (a blank tile does not light).
        const int shift = dealt->find("\"shifted\":true") != std::string::npos ? 32 : 0;
        click(board_geometry::BoxCentre(board_geometry::TileBox({}, shift, game % 5, game % 4)));
        desktop_->sleep(200);
        r = type("lexoran-cli scan");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        // The board comes first, a row a line.
        std::string board;
        std::size_t at = 0;
        for (int row = 0; row < 4; ++row) {
            const std::size_t end = r.out.find('\n', at);
            ASSERT_NE(end, std::string::npos) << r.out;
            board += (row ? "/" : "") + r.out.substr(at, end - at);
            at = end + 1;
        }
        EXPECT_EQ(board, BoardOf(*dealt));
        EXPECT_EQ(r.err, "");
    }

    // lexoran itself, with the folder as its PicturesFolder setting, reads the last board too.
    LexoranProcess lexoran;
    std::string whyNot;
    ASSERT_TRUE(lexoran.start({"PicturesFolder=" + picturesFolder()}, {1100, 60}, &whyNot))
        << whyNot;
    const WindowId window = lexoran.waitForWindow(*desktop_);
    ASSERT_NE(window, 0u);
    const auto scan = lexoran.waitForPicture(*desktop_, window, 182);  // SCAN + SOLVE, loaded
    ASSERT_TRUE(scan);
    ClickAt(*desktop_, window, scan->x + 17, scan->y + 13);
    EXPECT_TRUE(lexoran.waitForStatus(" word(s) found", 5000));
    for (const std::string& line : lexoran.statusLines())
        EXPECT_EQ(line.find("Failed to detect letters"), std::string::npos) << line;
}

}  // namespace
}  // namespace lexoran::e2e
