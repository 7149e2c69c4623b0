#pragma once

#include <QWidget>

namespace lexoran::editor {

// The editor's status area: a dark red band with one line of white text, centred. A new text is
// on screen before SetText returns, even when the caller goes on working without returning to
// the event loop (a long save).
class StatusBand : public QWidget {
    Q_OBJECT
public:
    explicit StatusBand(QWidget* parent = nullptr);

    void SetText(const QString& text);
    const QString& text() const { return text_; }

    static constexpr QColor kBackground{128, 0, 0};
    static constexpr QColor kForeground{255, 255, 255};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace lexoran::editor
