#include "cli/screen_source.h"

#include <algorithm>
#include <cstring>

#include "board/bmp.h"
#include "cli/command.h"
#include "platform/fake/fake_desktop.h"

#ifdef LEXORAN_HAVE_X11
#include "platform/x11/x11_desktop.h"
#endif
#ifdef LEXORAN_HAVE_QTGUI
#include <QImage>
#include <QString>
#endif

namespace lexoran::cli {

namespace {

std::optional<CxImage> LoadScreenshot(const std::string& path) {
    if (auto bmp = ReadBmpFile(path))
        return bmp;
#ifdef LEXORAN_HAVE_QTGUI
    QImage image;
    if (!image.load(QString::fromStdString(path)))
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB888);
    CxImage out;
    if (!out.create(image.width(), image.height(), 24))
        return std::nullopt;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* from = image.constScanLine(y);
        std::uint8_t* to = out.topRow(y);
        for (int x = 0; x < image.width(); ++x) {  // red, green, blue to blue, green, red
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return out;
#else
    return std::nullopt;
#endif
}

}  // namespace

std::unique_ptr<ScreenSource> OpenScreenSource(std::vector<std::string>& args, std::string& error) {
    std::string image;
    std::string bitmaps = ExecutableFolder() + "/bitmaps";
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--image" || args[i] == "--bitmaps") {
            if (i + 1 >= args.size()) {
                error = args[i] + " needs a value";
                return nullptr;
            }
            (args[i] == "--image" ? image : bitmaps) = args[i + 1];
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    args = rest;

    auto source = std::make_unique<ScreenSource>();
    source->pictures = std::make_unique<FolderPictures>(bitmaps);
    if (!image.empty()) {
        const auto shot = LoadScreenshot(image);
        if (!shot) {
            error = "cannot read the screenshot " + image;
            return nullptr;
        }
        // The window stands at the screen's top-left corner, wholly on a screen big enough,
        // titled and classed like a browser showing the game, and not in front (so no zoom
        // reset is ever due).
        auto fake = std::make_unique<FakeDesktop>(std::max(shot->width(), 1920),
                                                  std::max(shot->height(), 1080));
        fake->addWindow("Screenshot - in word craft", "Chrome_WidgetWin_1",
                        {0, 0, shot->width(), shot->height()}, 0, 0, &*shot);
        source->desktop = std::move(fake);
        return source;
    }
#ifdef LEXORAN_HAVE_X11
    source->desktop = OpenX11Desktop(&error);
    if (!source->desktop)
        return nullptr;
    return source;
#else
    error = "this build has no X11 desktop; use --image FILE";
    return nullptr;
#endif
}

}  // namespace lexoran::cli
