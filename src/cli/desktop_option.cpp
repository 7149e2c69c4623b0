/*
 * Keeps the --backend choice in one function-local static, so TakeBackendOption can set it and
 * OpenRunDesktop can read it later in the same run. OpenRunDesktop fills a DesktopChoice with that
 * backend, with the New Game pictures that load as landmarks, and with the image search and
 * browser-class test. It leaves the choosing to OpenDesktop.
 */
#include "cli/desktop_option.h"

#include "board/game_locator.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "platform/choice/desktop_choice.h"

namespace lexoran::cli {
namespace {

DesktopBackend& BackendOption() {
    static DesktopBackend backend = DesktopBackend::Automatic;
    return backend;
}

}  // namespace

bool TakeBackendOption(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--backend") {
            rest.push_back(args[i]);
            continue;
        }
        // A trailing --backend or an unknown value fails the call and leaves args unchanged; given
        // twice, the later value wins.
        const auto backend = i + 1 < args.size() ? ParseDesktopBackend(args[i + 1]) : std::nullopt;
        if (!backend) {
            error = "--backend needs x11, wayland or auto";
            return false;
        }
        BackendOption() = *backend;
        ++i;
    }
    args = std::move(rest);
    return true;
}

std::unique_ptr<Desktop> OpenRunDesktop(const PictureSource& pictures, std::string* whyNot) {
    DesktopChoice choice;
    choice.backend = BackendOption();
    for (int id : {pictures::kNewGame, pictures::kNewGameGreyed}) {
        if (auto picture = pictures.load(id); picture && picture->isValid())
            choice.landmarks.push_back(std::move(*picture));
    }
    choice.findPicture = FindImage;
    choice.isBrowserClass = IsBrowserClass;
    return OpenDesktop(choice, whyNot);
}

}  // namespace lexoran::cli
