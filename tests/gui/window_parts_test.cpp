// The smaller parts of the window: what a key means for the board, the pages we open, the
// picture buttons' hover rules, the about box.
#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <array>
#include <memory>

#include "app/entry_keys.h"
#include "app/support.h"
#include "board/picture_ids.h"
#include "ui/about_dialog.h"
#include "ui/ansi_text.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/status_line.h"

namespace lexoran::test {

// Takes the pages the code under test asks the desktop to open, so no browser starts.
class UrlSink : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

namespace {

using Kind = EntryKey::Kind;

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    Kind kind;
    char character;
};

TEST(EntryKeys, KeysMeanTheirUnshiftedCharacter) {
    const KeyCase cases[] = {
        {Qt::Key_A, {}, Kind::Character, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, Kind::Character, 'Z'},
        {Qt::Key_5, {}, Kind::Character, '5'},
        {Qt::Key_Exclam, Qt::ShiftModifier, Kind::Character, '1'},  // Shift+1
        {Qt::Key_ParenRight, Qt::ShiftModifier, Kind::Character, '0'},
        {Qt::Key_7, Qt::KeypadModifier, Kind::Character, '7'},
        {Qt::Key_0, Qt::KeypadModifier, Kind::Other, 0},  // keypad 0 types nothing
        {Qt::Key_F1, {}, Kind::Silent, 0},
        {Qt::Key_F11, {}, Kind::Silent, 0},
        {Qt::Key_F12, {}, Kind::Other, 0},
        {Qt::Key_Backspace, {}, Kind::Backspace, 0},
        {Qt::Key_Tab, {}, Kind::Tab, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, Kind::Enter, 0},
        {Qt::Key_Return, {}, Kind::Enter, 0},
        {Qt::Key_Escape, {}, Kind::Escape, 0},
        {Qt::Key_Comma, {}, Kind::Other, 0},
        {Qt::Key_Left, {}, Kind::Other, 0},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        const EntryKey key = app::EntryKeyOf(event);
        EXPECT_EQ(key.kind, c.kind) << std::hex << c.key;
        EXPECT_EQ(key.character, c.character) << std::hex << c.key;
    }
}

TEST(SupportPages, EveryAddressIsHttpsOnItsHost) {
    app::SiteHosts hosts;
    hosts.gameSite = "games.test";
    hosts.dictionary = "dict.test";
    EXPECT_EQ(app::RoomPage(hosts, 3).toString(),
              "https://games.test/rooms/roomtabs.jsp?game=babble&tab=3");
    EXPECT_EQ(app::DefinitionPage(hosts, "loam").toString(QUrl::FullyEncoded),
              "https://dict.test/search?q=loam");
    // A word that is not plain a-z stays one query value.
    EXPECT_EQ(
        app::DefinitionPage(hosts, QString::fromUtf8("café&x=1#y")).toString(QUrl::FullyEncoded),
        "https://dict.test/search?q=caf%C3%A9%26x%3D1%23y");
    const QUrl bug = app::BugReportPage(hosts, "hlpmenu", 0x2a00007);
    EXPECT_EQ(bug.scheme(), "https");
    EXPECT_EQ(bug.host(), hosts.maker);
    EXPECT_TRUE(bug.query().contains("from=hlpmenu"));
    EXPECT_TRUE(bug.query().contains("window=44040199"));
    for (const QUrl& page :
         {app::ForumPage(hosts), app::HelpPage(hosts), app::FeatureRequestPage(hosts)}) {
        EXPECT_EQ(page.scheme(), "https");
        EXPECT_EQ(page.host(), hosts.maker);
    }
}

TEST(AnsiText, WindowsLettersShowAsThemselves) {
    EXPECT_EQ(ui::FromAnsi("caf\xe9"), QString::fromUtf8("café"));
    EXPECT_EQ(ui::FromAnsi("\x8a\x9f\xdf"), QString::fromUtf8("ŠŸß"));
    EXPECT_EQ(ui::ToAnsi(QString::fromUtf8("ŠŸßñ")), "\x8a\x9f\xdf\xf1");
    EXPECT_EQ(ui::ToAnsi(QString::fromUtf8("日")), "?");
}

void Move(QWidget* target, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, buttons, {});
    QCoreApplication::sendEvent(target, &move);
}

TEST(PictureButton, HoverFollowsThePointerButNotADrag) {
    ui::PictureButton button;
    button.setPictureSet(ui::Picture(185), ui::Picture(186), ui::Picture(187));
    button.resize(button.sizeHint());
    EXPECT_EQ(button.size(), QSize(34, 24));
    EXPECT_EQ(button.shownPicture(), 0);
    Move(&button, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(button.shownPicture(), 1);
    // With the left button alone held, moving off changes nothing.
    Move(&button, QPoint(60, 60), Qt::LeftButton);
    EXPECT_EQ(button.shownPicture(), 1);
    Move(&button, QPoint(60, 60), Qt::NoButton);
    EXPECT_EQ(button.shownPicture(), 0);
    button.setDown(true);
    EXPECT_EQ(button.shownPicture(), 2);

    // A strip shows frame 0 normally and frame 2 on hover.
    ui::PictureButton strip;
    strip.setPictureStrip(ui::Picture(197));
    EXPECT_EQ(strip.sizeHint(), QSize(23, 21));
    const QImage normal = strip.grab().toImage();
    Move(&strip, QPoint(3, 3), Qt::NoButton);
    const QImage hover = strip.grab().toImage();
    const QImage frames = ui::Picture(197).toImage().convertToFormat(normal.format());
    EXPECT_EQ(normal, frames.copy(0, 0, 23, 21));
    EXPECT_EQ(hover, frames.copy(0, 42, 23, 21));
}

// What a widget paints on a screen with the given device pixel ratio, in device pixels.
QImage RenderAt(QWidget& widget, qreal ratio) {
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

QImage Pixels(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// On a screen that doubles everything a picture button paints its finer drawing pixel for
// pixel, at the size in the layout it has on an ordinary screen.
TEST(PictureButton, FinePicturesOnADoubledScreen) {
    struct Case {
        const char* what;
        std::array<int, 3> set;  // a set of three, or {strip, 0, 0}
    };
    const Case cases[] = {
        {"SHOW HINT", {185, 186, 187}},
        {"SCAN + SOLVE", {182, 183, 184}},
        {"play strip", {197, 0, 0}},
        {"CHANGE strip", {169, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [&c](qreal ratio) {
            auto button = std::make_unique<ui::PictureButton>();
            if (c.set[1] == 0) {
                button->setPictureStrip(ui::Picture(c.set[0], ratio));
            } else {
                button->setPictureSet(ui::Picture(c.set[0], ratio), ui::Picture(c.set[1], ratio),
                                      ui::Picture(c.set[2], ratio));
            }
            button->resize(button->sizeHint());
            return button;
        };
        const auto coarse = make(1);
        const auto fine = make(2);
        EXPECT_EQ(fine->sizeHint(), coarse->sizeHint());
        EXPECT_EQ(coarse->shownPixmap().devicePixelRatio(), 1);
        EXPECT_EQ(fine->shownPixmap().devicePixelRatio(), 2);
        EXPECT_EQ(fine->shownPixmap().size(), coarse->shownPixmap().size() * 2);

        // Normal and hover: what lands on a doubled screen is the finer picture itself, not
        // the ordinary one blown up.
        for (const bool hover : {false, true}) {
            Move(fine.get(), hover ? QPoint(3, 3) : QPoint(500, 500), Qt::NoButton);
            ASSERT_EQ(fine->shownPicture(), hover ? 1 : 0);
            const QImage shown = RenderAt(*fine, 2);
            const QImage picture = Pixels(fine->shownPixmap());
            EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), picture.size())), picture);
            EXPECT_NE(shown,
                      Pixels(coarse->shownPixmap())
                          .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    }
}

TEST(Pictures, OnlyOurWindowsPicturesHaveAFinerDrawing) {
    // The game's pictures are compared with the screen as they are: there is one drawing only.
    for (const int id : {pictures::kNewGame, pictures::kShiftMarker, 139}) {
        SCOPED_TRACE(id);
        const QPixmap asked = ui::Picture(id, 2);
        ASSERT_FALSE(asked.isNull());
        EXPECT_EQ(asked.devicePixelRatio(), 1);
        EXPECT_EQ(Pixels(asked), Pixels(ui::Picture(id)));
    }
    EXPECT_TRUE(ui::Picture(99999, 2).isNull());
    // A ratio between 1 and 2 still gets the finer drawing, which the painter brings down.
    EXPECT_EQ(ui::Picture(196, 1.5).devicePixelRatio(), 2);
    EXPECT_EQ(ui::Picture(196, 1).devicePixelRatio(), 1);
}

// The status band copies its background from the top-left corner; on a doubled screen that
// corner comes from the finer picture's own pixels, at the band's size.
TEST(StatusLine, FineBackgroundFillsTheBand) {
    ui::CMyStatusStatic band;
    band.resize(200, 25);
    band.SetBackground(ui::Picture(3172, 2));
    const QImage shown = RenderAt(band, 2);
    const QImage picture = Pixels(ui::Picture(3172, 2));
    ASSERT_EQ(shown.size(), QSize(400, 50));
    // Columns away from the centred text are the picture's own.
    EXPECT_EQ(shown.copy(0, 0, 40, 50), picture.copy(0, 0, 40, 50));
    EXPECT_EQ(shown.copy(360, 0, 40, 50), picture.copy(360, 0, 40, 50));
}

TEST(AboutBox, LinksOpenOnlyInsideTheirAreas) {
    ui::CAboutDlg about(ui::MakerLinks{"maker.test", "help@maker.test"});
    if (const QByteArray dir = qgetenv("LEXORAN_SHOT_DIR"); !dir.isEmpty()) {
        about.grab().save(QString::fromLocal8Bit(dir) + "/about.png");
    }
    QList<QUrl> opened;
    QObject::connect(&about, &ui::CAboutDlg::linkOpened, [&](const QUrl& url) { opened << url; });
    auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, about.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(&about, &press);
    };
    // Handle the desktop's opening ourselves so nothing is launched.
    UrlSink sink;
    QDesktopServices::setUrlHandler("https", &sink, "open");
    click(about.websiteArea().center());
    click(about.contactArea().center());
    click(QPoint(about.contactArea().right() + 5, about.contactArea().center().y()));  // between
    click(QPoint(about.websiteArea().center().x(), about.websiteArea().top() - 10));   // the label
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://maker.test/"),
                                   QUrl("https://maker.test/contact-support.php")}));
    EXPECT_EQ(about.warningNotice()->font().pixelSize(), about.noticeFont().pixelSize());
    EXPECT_EQ(about.trademarkNotice()->font().weight(), QFont::Light);
}

}  // namespace
}  // namespace lexoran::test

#include "window_parts_test.moc"
