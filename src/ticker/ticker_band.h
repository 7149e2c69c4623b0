#pragma once

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ticker/ticker_text.h"

namespace lexoran {

// The news text as the band shows it: UTF-8 when it is valid UTF-8, otherwise one character per
// byte (Latin-1), so an old 8-bit file still shows every byte as a character.
QString TickerDisplayText(const std::string& bytes);

// One frame of a band `bandWidth` pixels wide that is too narrow for `text`: the text from
// character `offset` on, followed by " ... " and the whole text again when that tail alone
// would leave part of the band empty; an offset outside the text counts as 0. `widthOf`
// measures a string in pixels. The result is cut to what a band of that width can show
// (characters are at least one pixel wide).
QString TickerFrame(const QString& text, qsizetype offset, int bandWidth,
                    const std::function<int(const QString&)>& widthOf);

// The offset after one scroll step: one character further, back to 0 at the end of the text, and
// never into the middle of a surrogate pair.
qsizetype NextTickerOffset(const QString& text, qsizetype offset);

// The red band over the status line. It rebuilds its text once a second from the records,
// scrolls it one character per tick while it is too long for the band, and deletes itself when
// no message is left.
class TickerBand : public QWidget {
    Q_OBJECT
public:
    struct Content {
        std::vector<TickerRecord> records;
        std::vector<std::string> acceptedKeys;
        std::function<TickerTime()> clock;
        QColor textColour;
        QColor backgroundColour;
    };

    static constexpr int kScrollMs = 150;
    static constexpr int kRebuildMs = 1000;
    // Room between the band's left edge and its text, so the text never starts flush on it.
    static constexpr int kTextMargin = 5;

    TickerBand(QWidget* owner, Content content);

    // The first build (counter 0): shows the band when a message is current, then starts the
    // timers. A band with nothing to show stays hidden and goes at its first rebuild.
    void Begin();

    const QString& text() const { return text_; }
    qsizetype offset() const { return offset_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    void Rebuild();
    void Scroll();
    void Measure();
    // The part of the band the text is drawn in.
    QRect textRoom() const;

    Content content_;
    QString text_;
    qsizetype offset_ = 0;
    int counter_ = 0;
    bool fits_ = true;
    QTimer scrollTimer_;
    QTimer rebuildTimer_;
};

}  // namespace lexoran
