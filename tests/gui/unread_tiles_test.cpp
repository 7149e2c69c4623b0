// The kept pictures of unreadable tiles open in an ordinary image reader with their exact pixels,
// and the main window's status line says where they are kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "board/png.h"
#include "board/unread_tiles.h"
#include "main_window_fixture.h"
#include "ui/status_line.h"

namespace lexoran {
namespace {

TEST(KeptTilePictures, DecodeToTheExactPixels) {
    // The 1x1 picture covers the smallest image; 300x250 spans many rows of the encoded data.
    for (const auto& [w, h] : {std::pair{40, 40}, std::pair{1, 1}, std::pair{300, 250}}) {
        CxImage picture = SolidImage(w, h, {});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setColourAt(
                    x, y, {std::uint8_t(x * 7), std::uint8_t(y * 13), std::uint8_t((x ^ y) * 3)});
        const std::vector<std::uint8_t> png = EncodePng(picture);
        QImage image;
        // Decoding goes through Qt's own PNG reader rather than the project's, so the file must be
        // standard PNG.
        ASSERT_TRUE(image.loadFromData(png.data(), int(png.size()), "PNG")) << w << "x" << h;
        ASSERT_EQ(image.width(), w);
        ASSERT_EQ(image.height(), h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgb c = picture.colourAt(x, y);
                ASSERT_EQ(image.pixel(x, y), qRgb(c.red, c.green, c.blue)) << x << "," << y;
            }
        }
    }
}

TEST(KeptTilePictures, TheStatusLineSaysWhereTheyAreKept) {
    test::MainWindowFixture f;
    app::CDictionaryDlg& w = f.start();
    // decodeName converts the folder's byte path with the local file-name encoding, the same way
    // the window's text would show it.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(DefaultUnreadTilesFolder()));
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(w.statusLine()->toolTip().contains(folder))
        << w.statusLine()->toolTip().toStdString();
}

}  // namespace
}  // namespace lexoran
