// The dialogs as a person sees them, at the usual font and at a larger one: nothing is drawn
// over a group's frame or title, every push button's caption stays off its border, the fields of
// one dialog line up, and no dialog offers a maximise button it cannot honour.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/options_dialog.h"
#include "editor/edit_dictionary.h"
#include "editor/word_list_model.h"
#include "gui/main_window_fixture.h"
#include "options_editor_support.h"
#include "settings/settings_store.h"
#include "ui/about_dialog.h"

namespace lexoran {
namespace {

using gui_test::App;
using gui_test::Folder;
using gui_test::WaitUntil;

// Where the style draws a group's frame and its title.
std::pair<QRect, QRect> FrameAndTitle(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QStyle* style = box->style();
    return {style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box),
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)};
}

// Every pixel of a group's frame lines and title looks as it does with the group drawn alone:
// no control inside paints over them.
void ExpectFrameAndTitleClear(QGroupBox* box) {
    const auto draw = [box](QWidget::RenderFlags flags) {
        QImage image(box->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        box->render(&image, QPoint(), QRegion(), flags);
        return image;
    };
    const QImage seen = draw(QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QImage bare = draw(QWidget::DrawWindowBackground);
    const auto [frame, title] = FrameAndTitle(box);
    int covered = 0;
    QPoint first;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QPoint p(x, y);
            // Two pixels along each frame line: the line and its light edge.
            const bool onLine = frame.contains(p) && !frame.adjusted(2, 2, -2, -2).contains(p);
            if (!onLine && !title.contains(p))
                continue;
            if (seen.pixel(x, y) != bare.pixel(x, y) && covered++ == 0)
                first = QPoint(x, y);
        }
    }
    EXPECT_EQ(covered, 0) << "group \"" << box->title().toStdString() << "\": " << covered
                          << " frame or title pixels covered, the first at " << first.x() << ","
                          << first.y();
    // And by the places themselves: every control inside lies within the frame, below its top.
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        EXPECT_TRUE(frame.adjusted(2, 2, -2, -2).contains(child->geometry()))
            << box->title().toStdString() << ": " << child->metaObject()->className();
        EXPECT_FALSE(child->geometry().intersects(title)) << box->title().toStdString();
    }
}

// A push button's caption (the dark pixels) keeps off its border ring.
void ExpectCaptionOffBorder(QPushButton* button) {
    const QImage seen = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ring = int(3 * seen.devicePixelRatio());
    int dark = 0, onBorder = 0;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QColor c(seen.pixel(x, y));
            if (std::max({c.red(), c.green(), c.blue()}) >= 80)
                continue;
            ++dark;
            if (x < ring || y < ring || x >= seen.width() - ring || y >= seen.height() - ring)
                ++onBorder;
        }
    }
    EXPECT_GT(dark, 0) << button->text().toStdString() << ": no caption seen";
    EXPECT_EQ(onBorder, 0) << button->text().toStdString() << ": caption on the border";
}

// Every visible control lies inside the dialog.
void ExpectInside(QDialog& dialog) {
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        const QRect place(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        EXPECT_TRUE(dialog.rect().contains(place)) << w->metaObject()->className();
    }
}

int LeftIn(QDialog& dialog, QWidget* w) {
    return w->mapTo(&dialog, QPoint(0, 0)).x();
}
int RightIn(QDialog& dialog, QWidget* w) {
    return LeftIn(dialog, w) + w->width();
}

// Every visible label's text fits its box: whole lines side by side and one under another, or,
// where it wraps, the height it needs at its width.
void ExpectTextsFit(QDialog& dialog) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            continue;
        }
        const QFontMetrics metrics(label->font());
        QString shown = label->text();
        if (label->buddy() != nullptr)  // a shortcut's & is not drawn
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QStringList lines = shown.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const QRect room = label->contentsRect();
        EXPECT_LE(widest, room.width());
        // Lines under one another: each but the last whole, the last at least to its baseline.
        EXPECT_LE((lines.size() - 1) * metrics.lineSpacing() + metrics.ascent(), room.height());
    }
}

// Checks common to every dialog, and a picture of it for looking at.
void ExpectClean(QDialog& dialog, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    ExpectInside(dialog);
    ExpectTextsFit(dialog);
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) ExpectFrameAndTitleClear(box);
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // A greyed caption is too light to tell from the face; enabled ones are checked.
        if (button->isVisible() && button->isEnabled())
            ExpectCaptionOffBorder(button);
    }
    if (const QByteArray dir = qgetenv("LEXORAN_SHOT_DIR"); !dir.isEmpty())
        dialog.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

class DialogLookTest : public ::testing::TestWithParam<qreal> {
protected:
    void SetUp() override {
        App();
        usual_ = QApplication::font();
        QFont font = usual_;
        font.setPointSizeF(usual_.pointSizeF() * GetParam());
        QApplication::setFont(font);
        gui_test::WriteBytes(folder.path("words.dat"), "apple\r\nbanana\r\n");
    }
    void TearDown() override { QApplication::setFont(usual_); }

    QString Name(const char* dialog) const {
        return QStringLiteral("%1_font%2").arg(QLatin1String(dialog)).arg(qRound(GetParam() * 100));
    }

    QFont usual_;
    Folder folder;
};

TEST_P(DialogLookTest, DictionaryEditor) {
    editor::CEditDictionary dialog(folder.path("words.dat"), nullptr);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.listModel()->shown(); }));
    ExpectClean(dialog, Name("editor"));
    // The three fields in one column, their buttons in another.
    using namespace editor;
    QWidget* first = dialog.control(kEditorSearchField);
    for (int id : {kEditorAddField, kEditorRemoveField}) {
        EXPECT_EQ(LeftIn(dialog, dialog.control(id)), LeftIn(dialog, first)) << id;
        EXPECT_EQ(RightIn(dialog, dialog.control(id)), RightIn(dialog, first)) << id;
    }
    for (int id : {kEditorAddButton, kEditorRemoveButton}) {
        EXPECT_EQ(LeftIn(dialog, dialog.control(id)),
                  LeftIn(dialog, dialog.control(kEditorSearchButton)))
            << id;
    }
}

TEST_P(DialogLookTest, ProgramOptions) {
    Settings settings;
    settings.DictPath = folder.path("words.dat");
    SettingsStore store(folder.qpath("settings.ini"));
    app::CProgramOptions dialog(settings, store, DefaultPaths{});
    dialog.show();
    QApplication::processEvents();
    ExpectClean(dialog, Name("options"));
    // The path fields start in one column; their browse buttons end in one.
    using namespace app;
    QWidget* sound = dialog.control(kOptionsSoundPath);
    for (int id : {kOptionsDictPath, kOptionsPicturesFolder})
        EXPECT_EQ(LeftIn(dialog, dialog.control(id)), LeftIn(dialog, sound)) << id;
    for (int id : {kOptionsChooseDict, kOptionsChoosePictures}) {
        EXPECT_EQ(RightIn(dialog, dialog.control(id)),
                  RightIn(dialog, dialog.control(kOptionsChooseSound)))
            << id;
    }
    // The check boxes of the two top groups start level.
    EXPECT_EQ(dialog.control(kOptionsOnTop)->mapTo(&dialog, QPoint(0, 0)).y(),
              dialog.control(kOptionsPlayAgain)->mapTo(&dialog, QPoint(0, 0)).y());
}

TEST_P(DialogLookTest, About) {
    ui::CAboutDlg dialog;
    dialog.show();
    QApplication::processEvents();
    ExpectClean(dialog, Name("about"));
}

INSTANTIATE_TEST_SUITE_P(Fonts, DialogLookTest, ::testing::Values(1.0, 1.5));

TEST(MainWindowLook, OffersMinimiseAndCloseButNoMaximise) {
    test::MainWindowFixture f;
    app::CDictionaryDlg& w = f.start();
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

}  // namespace
}  // namespace lexoran
