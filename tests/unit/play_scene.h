#pragma once
// A game on the fake desktop with a PlayCycle on it, hosted by a window made of data whose
// timers run on the fake desktop's clock: time passes only in RunFor, and each expiry is one
// tick of the cycle, recorded with the clicks it sent.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/board.h"
#include "play/play_cycle.h"
#include "play/play_host.h"
#include "support/reader_scene.h"
#include "words/word_store.h"

namespace lexoran::testplay {

// The window side: timers that repeat until killed, a list, a status line.
class TestHost : public PlayHost {
public:
    explicit TestHost(FakeDesktop& desktop) : desktop_(desktop) {}

    struct Timer {
        bool armed = false;
        int interval = 0;
        std::uint32_t due = 0;
        int generation = 0;  // changes at every arm and kill
    };
    std::map<int, Timer> timers;
    WordStore found;
    int selected = -1;
    std::vector<std::string> statuses;
    std::string lastWhyNotFound;  // what came with the last status
    std::vector<bool> layouts;    // every RefreshLayout, with its `playing`
    int marksPainted = 0;
    bool loaderPending = false;
    bool listLoading = false;
    int closed = 0;

    bool armed(int id) const {
        auto it = timers.find(id);
        return it != timers.end() && it->second.armed;
    }
    int interval(int id) const { return armed(id) ? timers.at(id).interval : -1; }

    void ArmTimer(int id, int ms) override {
        Timer& t = timers[id];
        t.armed = true;
        t.interval = ms;
        t.due = desktop_.tickCount() + std::uint32_t(ms);
        ++t.generation;
    }
    void KillTimer(int id) override {
        Timer& t = timers[id];
        t.armed = false;
        ++t.generation;
    }
    bool WordListLoading() override { return listLoading; }
    WordStore& FoundWords() override { return found; }
    void FoundWordsChanged() override { selected = -1; }
    int SelectedIndex() override { return selected; }
    void SelectIndex(int index) override { selected = index; }
    void ShowStatus(const std::string& text, const std::string& whyNotFound) override {
        statuses.push_back(text);
        lastWhyNotFound = whyNotFound;
    }
    void ShowTileMarks(const std::array<std::int32_t, Board::kTiles>&) override { ++marksPainted; }
    void ShowBoardLetters(const std::array<std::string, Board::kTiles>&) override {}
    void RefreshLayout(bool playing) override { layouts.push_back(playing); }
    bool LoaderCancelPending() override { return loaderPending; }
    void CloseNow() override { ++closed; }

private:
    FakeDesktop& desktop_;
};

// A board of single letters and the words a small dictionary finds on it, in list order.
inline const std::vector<std::string> kBoard{
    "S", "T", "A", "R", "E",  //
    "C", "T", "O", "N", "E",  //
    "P", "L", "A", "N", "D",  //
    "B", "R", "I", "N", "E",
};
inline const std::vector<std::string> kFound{"bland", "blind", "crane", "plane",
                                             "stare", "stone", "store"};

struct PlayScene {
    testart::Scene scene;
    WordStore dictionary;
    Board board;
    TestHost host{scene.desktop};
    PlayCycle cycle{host, scene.desktop, scene.pictures, board, dictionary};
    std::uint32_t start = scene.desktop.tickCount();

    explicit PlayScene(const PlaySettings& settings = {},
                       const std::vector<std::string>& tiles = kBoard) {
        for (const char* w : {"stare", "store", "stone", "plane", "crane", "blind", "bland", "tone",
                              "quartz", "abcdefg", "cat"}) {
            dictionary.Add(w);
        }
        scene.drawBoard(tiles);
        cycle.setSettings(settings);
    }

    // Covers the New Game button with its greyed picture, as every screen but the New Game
    // one shows it.
    void greyNewGame() { scene.drawPicture(pictures::kNewGameGreyed, {354, -357}); }

    // What a screen point is, for readable traces.
    std::string name(Point screen) {
        const Point o = scene.origin;
        for (int k = 0; k < Board::kTiles; ++k) {
            const Box b = scene.tileBox(k % 5, k / 5);
            if (scene.screen({b.left + 20, b.top + 20}) == screen) {
                std::string tile = "r";
                tile += char('0' + k / 5);
                tile += 'c';
                tile += char('0' + k % 5);
                return tile;
            }
        }
        const std::pair<const char*, Point> named[] = {
            {"submit", {137, -5}},       {"bonus1", {228, -188}},   {"bonus2", {228, -96}},
            {"bonus3", {228, 5}},        {"new game", {401, -344}}, {"lets begin", {136, 55}},
            {"play again", {136, -133}}, {"ok", {147, 5}},          {"ok2", {158, 8}},
        };
        for (const auto& [text, at] : named) {
            if (scene.screen({o.x + at.x, o.y + at.y}) == screen)
                return text;
        }
        std::string unknown = "(";
        unknown += std::to_string(screen.x);
        unknown += ',';
        unknown += std::to_string(screen.y);
        unknown += ')';
        return unknown;
    }

    // The clicks among events [from, end): one name per click, "2x " before a double click.
    std::vector<std::string> clicksSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& events = scene.desktop.events();
        Point at{};
        int downs = 0;
        auto flush = [&] {
            if (downs > 0) {
                std::string click = downs == 2 ? "2x " : "";
                click += name(at);
                out.push_back(click);
            }
            downs = 0;
        };
        for (std::size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == FakeDesktop::Event::Kind::Move) {
                flush();
                at = e.at;
            } else if (e.kind == FakeDesktop::Event::Kind::Button && e.down) {
                ++downs;
            }
        }
        flush();
        return out;
    }
    std::vector<std::string> clicks() { return clicksSince(0); }

    // One tick as "<id> +<interval>: <clicks>", the interval being the one the timer was armed
    // with, i.e. how long it waited.
    struct Tick {
        int id;
        std::uint32_t at;  // ms since the scene was made
        std::string line;
        std::vector<std::string> statuses;
    };

    // The stop key's watch fires every 20 ms while auto-play runs; RunFor leaves its ticks out
    // of what it returns unless they clicked or said something, or this is set.
    bool traceStopKey = false;

    // Lets `ms` pass, firing the timers that come due in order.
    std::vector<Tick> RunFor(std::uint32_t ms) {
        FakeDesktop& d = scene.desktop;
        const std::uint32_t end = d.tickCount() + ms;
        std::vector<Tick> ticks;
        for (;;) {
            int next = 0;
            for (const auto& [id, t] : host.timers) {
                if (t.armed && (next == 0 || t.due < host.timers[next].due))
                    next = id;
            }
            if (next == 0 || host.timers[next].due > end)
                break;
            TestHost::Timer& timer = host.timers[next];
            if (d.tickCount() < timer.due)
                d.setTick(timer.due);
            const int generation = timer.generation;
            const int interval = timer.interval;
            const std::size_t events = d.events().size();
            const std::size_t statuses = host.statuses.size();
            cycle.OnTimer(next);
            // A timer the tick neither killed nor re-armed fires again after its interval.
            if (host.timers[next].generation == generation)
                host.timers[next].due += std::uint32_t(interval);
            if (next == play_timer::kStopKey && !traceStopKey && d.events().size() == events &&
                host.statuses.size() == statuses)
                continue;
            std::string line = std::to_string(next) + " +" + std::to_string(interval) + ":";
            for (const auto& c : clicksSince(events)) line += " " + c;
            ticks.push_back(
                {next,
                 d.tickCount() - start,
                 line,
                 {host.statuses.begin() + std::ptrdiff_t(statuses), host.statuses.end()}});
        }
        if (d.tickCount() < end)
            d.setTick(end);
        return ticks;
    }

    static std::vector<std::string> Lines(const std::vector<Tick>& ticks) {
        std::vector<std::string> out;
        for (const auto& t : ticks) out.push_back(t.line);
        return out;
    }
};

}  // namespace lexoran::testplay
