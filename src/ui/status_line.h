#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace lexoran::ui {

// The status line: a picture band with one line of white text centred on it. SetText paints
// before it returns, so a caller that goes on working without returning to the event loop
// still shows its latest line.
class CMyStatusStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMyStatusStatic(QWidget* parent = nullptr);

    // A new text drops the reason of the one before.
    void SetText(const QString& text);
    // The tooltip: why the line says what it says (the game not found, and why not), first,
    // then a standing note that holds whatever the text (where unread tiles are kept).
    void SetReason(const QString& reason);
    void SetNote(const QString& note);
    void SetBackground(const QPixmap& picture);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString reason_;
    QString note_;

    void showTip();
    QPixmap background_;
};

}  // namespace lexoran::ui
