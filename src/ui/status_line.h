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

    void SetText(const QString& text);
    void SetBackground(const QPixmap& picture);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QPixmap background_;
};

}  // namespace lexoran::ui
