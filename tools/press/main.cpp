// lexoran-press TITLE PICTURE [SECONDS]
// Waits until the window whose title contains TITLE shows one of our pictures (by number)
// exactly, then clicks its centre the way a user would (XTest). For scripts that drive the real
// program under Xvfb. Exit 0 when clicked, 1 when the picture never showed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "board/bmp.h"
#include "board/game_locator.h"
#include "board/picture_ops.h"
#include "platform/x11/x11_desktop.h"
#include "play/click.h"

#ifndef LEXORAN_BITMAPS_DIR
#define LEXORAN_BITMAPS_DIR "bitmaps"
#endif

int main(int argc, char** argv) {
    using namespace lexoran;
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: lexoran-press TITLE PICTURE [SECONDS]\n");
        return 2;
    }
    const auto picture = ReadBmpFile(std::string(LEXORAN_BITMAPS_DIR "/") + argv[2] + ".bmp");
    if (!picture) {
        std::fprintf(stderr, "lexoran-press: no picture %s\n", argv[2]);
        return 2;
    }
    std::string whyNot;
    auto desktop = OpenX11Desktop(&whyNot);
    if (!desktop)
        return 1;
    TitleQuery query;
    query.wanted = {argv[1]};
    const int seconds = argc == 4 ? std::atoi(argv[3]) : 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const WindowId window = FindWindowByTitle(*desktop, query)) {
            if (const auto info = desktop->window(window)) {
                const auto shot =
                    desktop->capture(window, {0, 0, info->frame.width(), info->frame.height()});
                if (shot) {
                    if (const auto centre = FindImage(*shot, *picture)) {
                        ClickAt(*desktop, window, centre->x, centre->y);
                        return 0;
                    }
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "lexoran-press: picture %s never showed in a window titled \"%s\"\n",
                 argv[2], argv[1]);
    return 1;
}
