// The status line keeps the locator's texts exactly; why the game was not found shows as its
// tooltip, and goes once the game is found or another text replaces it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>

#include "app/ids.h"
#include "gui/main_window_fixture.h"
#include "support/replay_screen.h"
#include "ui/picture_button.h"
#include "ui/status_line.h"

namespace lexoran::test {
namespace {

using app::CDictionaryDlg;

TEST(StatusReason, TheTooltipSaysWhyTheGameIsNotFound) {
    auto owned = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *owned;
    MainWindowFixture f;
    CDictionaryDlg& w = f.start(std::move(owned));
    f.waitForLoad();
    w.show();

    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_EQ(w.statusText(), QStringLiteral("Game Window not found"));
    // The reason first; a standing note of the window (where unread tiles go) may follow.
    EXPECT_TRUE(
        w.statusLine()->toolTip().startsWith(QStringLiteral("no browser window is open\n")) ||
        w.statusLine()->toolTip() == QStringLiteral("no browser window is open"))
        << w.statusLine()->toolTip().toStdString();
    const QString note = w.statusLine()->toolTip().section(QLatin1Char('\n'), 1);

    desktop.setWaylandSession(true);
    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_EQ(w.statusText(), QStringLiteral("Game Window not found"));
    EXPECT_TRUE(w.statusLine()->toolTip().contains("--ozone-platform=x11"));
    EXPECT_TRUE(w.statusLine()->toolTip().endsWith(note));

    // The game shows: found, and the tooltip has nothing left to say.
    const auto screen = replay::LoadScreen("board");
    ASSERT_TRUE(screen.has_value());
    replay::AddScreenWindow(desktop, *screen);
    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_NE(w.statusText(), QStringLiteral("Game Window not found"));
    // (The standing note may have changed meanwhile: a tile of the saved screen was kept.)
    EXPECT_FALSE(w.statusLine()->toolTip().contains("browser"))
        << w.statusLine()->toolTip().toStdString();
}

// The tooltip label Qt shows, once it has been shown.
QLabel* ShownToolTip() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible())
            return static_cast<QLabel*>(w);
    }
    return nullptr;
}

// What a label shows as text, markup taken as the label takes it.
QString Rendered(const QLabel& label) {
    QTextDocument doc;
    if (label.textFormat() == Qt::PlainText ||
        (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text())))
        doc.setPlainText(label.text());
    else
        doc.setHtml(label.text());
    return doc.toPlainText();
}

TEST(StatusReason, AWindowTitleInTheTooltipShowsAsPlainText) {
    // A title that is markup: shown as rich text it would have Qt load a picture from a path
    // the page chose (here a file of the test's own that is no picture) and lose its letters.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile notAPicture(dir.filePath(QStringLiteral("tip.png")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    const QString title =
        QStringLiteral("<img src=%1>in word craft & <b>").arg(notAPicture.fileName());
    auto owned = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *owned;
    const WindowId game =
        desktop.addWindow(title.toStdString(), "Chromium-browser", {0, 0, 800, 600});
    desktop.at(game).info.minimised = true;
    MainWindowFixture f;
    CDictionaryDlg& w = f.start(std::move(owned));
    f.waitForLoad();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    const QString tipText = w.statusLine()->toolTip();
    ASSERT_TRUE(tipText.contains(QStringLiteral("\"<img src=") + dir.path()))
        << tipText.toStdString();
    ASSERT_TRUE(tipText.contains(QStringLiteral("minimised"))) << tipText.toStdString();

    const QPoint at = w.statusLine()->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, w.statusLine()->mapToGlobal(at));
    QApplication::sendEvent(w.statusLine(), &hover);
    QLabel* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = ShownToolTip()) != nullptr; }, 5000));
    // Every character shows as it is, the line break between reason and note included.
    EXPECT_EQ(Rendered(*tip).toStdString(), tipText.toStdString());
}

}  // namespace
}  // namespace lexoran::test
