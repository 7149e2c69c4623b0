#pragma once
// Screens of the practice page as Chromium drew them, saved once (tests/fixtures/README.md),
// and a fake window that shows one of them again.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "base/cximage.h"
#include "base/geometry.h"
#include "board/bmp.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran::replay {

// One saved screen: the window as the desktop reported it and the part of it the game covers.
struct SavedScreen {
    std::string query, title, windowClass;
    Box frame, client;
    Point picturePlace, origin;
    Rgb page;
    CxImage picture;
};

inline std::optional<SavedScreen> LoadScreen(const std::string& name) {
    const std::string base = LEXORAN_SOURCE_DIR "/tests/fixtures/" + name;
    std::ifstream in(base + ".txt");
    if (!in)
        return std::nullopt;
    SavedScreen s;
    int fields = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::istringstream values(rest);
        auto box = [&](Box& b) { values >> b.left >> b.top >> b.right >> b.bottom; };
        if (key == "query") {
            s.query = rest;
        } else if (key == "title") {
            s.title = rest;
        } else if (key == "class") {
            s.windowClass = rest;
        } else if (key == "frame") {
            box(s.frame);
        } else if (key == "client") {
            box(s.client);
        } else if (key == "picture") {
            values >> s.picturePlace.x >> s.picturePlace.y;
        } else if (key == "origin") {
            values >> s.origin.x >> s.origin.y;
        } else if (key == "page") {
            int r, g, b;
            values >> r >> g >> b;
            s.page = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        } else {
            continue;
        }
        if (!values.fail())
            ++fields;
    }
    auto picture = ReadBmpFile(base + ".bmp");
    if (fields != 8 || !picture)
        return std::nullopt;
    s.picture = std::move(*picture);
    return s;
}

// The saved screen as a window of the fake desktop: the page's colour everywhere, the saved
// part in its place, the frame, client area, title and class as they were. It is made the
// foreground window, as the live one was.
inline WindowId AddScreenWindow(FakeDesktop& desktop, const SavedScreen& screen) {
    CxImage surface = SolidImage(screen.frame.width(), screen.frame.height(), screen.page);
    for (int y = 0; y < screen.picture.height(); ++y) {
        for (int x = 0; x < screen.picture.width(); ++x) {
            surface.setColourAt(screen.picturePlace.x + x, screen.picturePlace.y + y,
                                screen.picture.colourAt(x, y));
        }
    }
    const WindowId window =
        desktop.addWindow(screen.title, screen.windowClass, screen.frame, 0, 0, &surface);
    desktop.at(window).info.client = screen.client;
    desktop.setForeground(window);
    return window;
}

}  // namespace lexoran::replay
