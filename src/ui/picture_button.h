#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace lexoran::ui {

// A command button drawn entirely from pictures: normal, hover and pressed. The pictures come
// either as a set of three bitmaps, each drawn at its own size, or as one strip of four equal
// frames stacked top to bottom (normal, pressed, hover, unused).
// Pictures with a device pixel ratio above 1 take their size in the layout from
// deviceIndependentSize(), so a finer drawing keeps the button's size.
//
// Hover follows the pointer, except while the left button alone is held: dragging across
// buttons changes nothing, so a pressed button keeps its pressed picture. A button without
// pictures falls back to an ordinary push-button look with its text.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPictureSet(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed);
    void setPictureStrip(const QPixmap& strip);

    bool hovering() const { return hover_; }
    // The picture currently on screen: 0 normal, 1 hover, 2 pressed.
    int shownPicture() const;
    QSize sizeHint() const override;
    // The pixmap painted for shownPicture(), at its own device pixel ratio.
    QPixmap shownPixmap() const { return frame(shownPicture()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHover(bool on);
    QPixmap frame(int picture) const;

    QPixmap pictures_[3];  // normal, hover, pressed
    QPixmap strip_;
    bool hover_ = false;
    bool keyboardFocus_ = false;  // reached with Tab: show where the focus is
};

}  // namespace lexoran::ui
