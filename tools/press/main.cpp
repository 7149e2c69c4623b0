// lexoran-press TITLE PICTURE [SECONDS]
// Waits until the window whose title contains TITLE shows one of our pictures (by number)
// exactly, then clicks its centre the way a user's hand would: the pointer there, a press and a
// release, the pointer back. For scripts that drive the real program under Xvfb or in a Wayland
// session (the session's backend is chosen as lexoran-cli chooses it). Exit 0 when clicked, 1
// when the picture never showed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "board/bmp.h"
#include "board/game_locator.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "platform/choice/desktop_choice.h"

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
    DesktopChoice choice;
    for (int id : {pictures::kNewGame, pictures::kNewGameGreyed}) {
        const auto path = std::string(LEXORAN_BITMAPS_DIR "/") + std::to_string(id) + ".bmp";
        if (auto landmark = ReadBmpFile(path))
            choice.landmarks.push_back(std::move(*landmark));
    }
    choice.findPicture = FindImage;
    std::string whyNot;
    auto desktop = OpenDesktop(choice, &whyNot);
    if (!desktop) {
        std::fprintf(stderr, "lexoran-press: %s\n", whyNot.c_str());
        return 1;
    }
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
                        const Point home = desktop->pointer();
                        desktop->movePointer(
                            {info->frame.left + centre->x, info->frame.top + centre->y});
                        desktop->injectButton(MouseButton::Left, true);
                        desktop->injectButton(MouseButton::Left, false);
                        desktop->sleep(50);
                        desktop->movePointer(home);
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
