/*
 * Builds the about box at a fixed size, placing every child in dialog units scaled to the dialog's
 * own font, and paints the contact and website links itself in blue. `contactArea()` and
 * `websiteArea()` are the shared hit boxes: `paintEvent` draws into them, `mouseMoveEvent` shows
 * the hand cursor over them, and `mousePressEvent` opens the matching URL and emits `linkOpened`.
 * The links only work because every label ignores the mouse and mouse tracking is on, so pointer
 * moves with no button held reach the dialog itself.
 */
#include "ui/about_dialog.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "ui/dialog_units.h"
#include "ui/pictures.h"

namespace lexoran::ui {
namespace {

// Plain-text format, so the text is never read as rich text.
QLabel* Text(QWidget* parent, const QString& text, QRect where, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setGeometry(where);
    return label;
}

// A sunken, word-wrapped panel with centred text in the given font.
QLabel* Notice(QWidget* parent, const QString& text, QRect where, const QFont& font) {
    QLabel* label = Text(parent, text, where, Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setWordWrap(true);
    label->setFont(font);
    label->setMargin(2);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(MakerLinks links, QWidget* parent)
    : QDialog(parent), links_(std::move(links)) {
    setWindowTitle(tr("About Lexoran"));
    // A fixed box: a title, a close button and the window menu, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(SmallProgramIcon());
    // Without tracking, move events arrive only while a button is held, and the hand cursor would
    // not follow the pointer.
    setMouseTracking(true);
    // The layout below was drawn for a dialog font whose base units are 6 x 13 pixels; a larger
    // font scales every box, so no text is cut.
    const QFontMetricsF metrics(font());
    // Must be set before the first `units()` call below. Example: an average character width of
    // 7.2 and a height of 15.6 give max(1, 1.2, 1.2) = 1.2, and the fixed size grows from 356 x
    // 228 to 427 x 274.
    scale_ = std::max({1.0, metrics.averageCharWidth() / 6.0, metrics.height() / 13.0});
    setFixedSize(units(0, 0, 237, 140).size());

    auto* icon = new QLabel(this);
    // The icon's pixmap scales with the same factor as its 20-unit box.
    icon->setPixmap(ProgramIcon().pixmap(qRound(32 * scale_), qRound(32 * scale_)));
    icon->setGeometry(units(11, 17, 20, 20));

    Text(this, QStringLiteral("Lexoran 1.0 - Pogo version"), units(40, 10, 119, 8),
         Qt::AlignLeft | Qt::AlignVCenter);
    QLabel* rights = Text(this,
                          tr("Copyright (C) Venmora. All rights reserved.\n"
                             "Free for personal use beside the game."),
                          units(40, 25, 181, 25), Qt::AlignLeft | Qt::AlignTop);
    rights->setWordWrap(true);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setGeometry(units(180, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    Text(this, tr("Contact"), units(9, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);
    Text(this, tr("Website"), units(137, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);

    // A small, light face for the two notices.
    noticeFont_ = font();
    // A pixel size, not a point size, so the notice text grows only with `scale_`.
    noticeFont_.setPixelSize(qRound(10 * scale_));
    noticeFont_.setWeight(QFont::Light);
    warning_ =
        Notice(this,
               tr("Lexoran clicks in your browser for you. Keep the game window in view while "
                  "it plays, and stop it with STOP AUTOPLAY before you work elsewhere."),
               units(7, 73, 223, 30), noticeFont_);
    trademark_ = Notice(this,
                        tr("Lexoran is an independent helper and is not made or endorsed by the "
                           "makers of the game.  Names of games and sites belong to their owners."),
                        units(7, 105, 223, 31), noticeFont_);
    // Labels don't take the mouse, so moves over the link areas reach the dialog.
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ok->setFocus();
}

// Each edge is rounded separately after scaling. Example at scale 1: units(180, 7, 50, 14) gives
// the rectangle (270, 11, 75, 23).
QRect CAboutDlg::units(int x, int y, int w, int h) const {
    const QRect base = DluRect(x, y, w, h);
    return QRect(qRound(base.x() * scale_), qRound(base.y() * scale_),
                 qRound(base.width() * scale_), qRound(base.height() * scale_));
}

// At scale 1 this spans x 11 to 176, while the website area starts at x 212, so the two never
// overlap.
QRect CAboutDlg::contactArea() const {
    return units(7, 61, 110, 11);
}
QRect CAboutDlg::websiteArea() const {
    return units(141, 61, 89, 11);
}

// The base paint runs first, then the links are drawn on top in the dialog's font.
void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(websiteArea(), Qt::AlignHCenter | Qt::AlignTop, links_.siteHost);
    painter.drawText(contactArea(), Qt::AlignHCenter | Qt::AlignTop, links_.supportAddress);
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool overLink = websiteArea().contains(at) || contactArea().contains(at);
    if (overLink) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QDialog::mouseMoveEvent(event);
}

// Both areas are tested, but since they are disjoint at most one URL opens per click.
void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        for (const auto& [area, url] : {std::pair{websiteArea(), links_.website()},
                                        std::pair{contactArea(), links_.contactPage()}}) {
            if (area.contains(at)) {
                QDesktopServices::openUrl(url);
                emit linkOpened(url);
            }
        }
    }
    // The base handler still runs whether or not a link was hit.
    QDialog::mousePressEvent(event);
}

}  // namespace lexoran::ui
