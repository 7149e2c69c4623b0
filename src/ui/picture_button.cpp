#include "ui/picture_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace lexoran::ui {
namespace {

// The left button alone: the only state in which hover pictures are left as they are.
bool LeftButtonAlone() {
    return QApplication::mouseButtons() == Qt::LeftButton;
}

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPictureSet(const QPixmap& normal, const QPixmap& hover,
                                  const QPixmap& pressed) {
    pictures_[0] = normal;
    pictures_[1] = hover;
    pictures_[2] = pressed;
    strip_ = QPixmap();
    updateGeometry();
    update();
}

void PictureButton::setPictureStrip(const QPixmap& strip) {
    strip_ = strip;
    for (QPixmap& p : pictures_) p = QPixmap();
    updateGeometry();
    update();
}

int PictureButton::shownPicture() const {
    if (isDown())
        return 2;
    return hover_ ? 1 : 0;
}

QPixmap PictureButton::frame(int picture) const {
    if (!strip_.isNull()) {
        // Strip frames: 0 normal, 1 pressed, 2 hover.
        static constexpr int kStripFrame[3] = {0, 2, 1};
        // In device pixels: a finer strip has proportionally taller frames.
        const int h = strip_.height() / 4;
        QPixmap one = strip_.copy(0, kStripFrame[picture] * h, strip_.width(), h);
        one.setDevicePixelRatio(strip_.devicePixelRatio());
        return one;
    }
    return pictures_[picture];
}

QSize PictureButton::sizeHint() const {
    QSize size;
    for (int i = 0; i < 3; ++i) size = size.expandedTo(frame(i).deviceIndependentSize().toSize());
    if (size.isEmpty())
        return QSize(fontMetrics().horizontalAdvance(text()) + 16, 24);
    return size;
}

void PictureButton::paintEvent(QPaintEvent*) {
    const QPixmap picture = frame(shownPicture());
    if (picture.isNull()) {
        QStylePainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        if (isDown())
            option.state |= QStyle::State_Sunken;
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    QPainter painter(this);
    // A plain copy at the picture's own size; the rest of the control keeps its background.
    painter.drawPixmap(0, 0, picture);
    const QRect area(QPoint(0, 0), picture.deviceIndependentSize().toSize());
    if (!isEnabled()) {
        // Locked while a word list loads: the picture fades so the user sees why nothing reacts.
        painter.fillRect(area, QColor(40, 40, 40, 130));
    }
    // The focus frame only for keyboard users, so a clicked button still shows its own
    // picture exactly.
    if (hasFocus() && keyboardFocus_) {
        QPen pen(QColor(255, 255, 255, 200), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(area.adjusted(1, 1, -2, -2));
    }
}

void PictureButton::setHover(bool on) {
    if (hover_ == on)
        return;
    hover_ = on;
    update();
}

void PictureButton::enterEvent(QEnterEvent* event) {
    if (!LeftButtonAlone())
        setHover(true);
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    if (!LeftButtonAlone())
        setHover(false);
    QAbstractButton::leaveEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::LeftButton)
        setHover(rect().contains(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(event);
}

void PictureButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

}  // namespace lexoran::ui
