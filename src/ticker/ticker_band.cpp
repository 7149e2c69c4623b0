/*
 * Renders the ticker band. TickerDisplayText turns the built bytes into a QString, TickerFrame
 * cuts out the visible slice of a text too long for the band, and NextTickerOffset advances the
 * scroll position. TickerBand rebuilds its text on a one-second timer, passing a counter that
 * grows with each rebuild. A faster timer scrolls the text only while Measure finds it wider than
 * its room, and painting draws either the whole text or the current frame.
 */
#include "ticker/ticker_band.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>

namespace lexoran {
namespace {

const QString kSeparator = QStringLiteral(" ... ");

}  // namespace

QString TickerDisplayText(const std::string& bytes) {
    // The stateless decoder reports invalid sequences through hasError, and any invalid byte makes
    // the whole text fall back to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text;
}

QString TickerFrame(const QString& text, qsizetype offset, int bandWidth,
                    const std::function<int(const QString&)>& widthOf) {
    // Nothing beyond this many characters can reach the band, however narrow they are; cutting
    // here keeps a long text from being laid out in full every tick.
    const qsizetype room = std::max(bandWidth, 0) + 2;
    // Example: text "ABCDE", offset 3, band 300 pixels wide: room is 302, so shown is "DE"; being
    // narrower than the band, it becomes "DE ... ABCDE", then it is cut to 302 characters.
    QString shown = text.mid(offset >= 0 && offset < text.size() ? offset : 0, room);
    if (shown.size() < room && widthOf(shown) < bandWidth)
        shown += kSeparator + text.left(room);
    return shown.left(room);
}

qsizetype NextTickerOffset(const QString& text, qsizetype offset) {
    ++offset;
    // Skipping a low surrogate keeps a frame from starting with half of a character outside the
    // Basic Multilingual Plane.
    if (offset < text.size() && text.at(offset).isLowSurrogate())
        ++offset;
    return offset >= text.size() ? 0 : offset;
}

TickerBand::TickerBand(QWidget* owner, Content content)
    : QWidget(owner), content_(std::move(content)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    scrollTimer_.setInterval(kScrollMs);
    rebuildTimer_.setInterval(kRebuildMs);
    connect(&scrollTimer_, &QTimer::timeout, this, &TickerBand::Scroll);
    connect(&rebuildTimer_, &QTimer::timeout, this, &TickerBand::Rebuild);
}

void TickerBand::Begin() {
    // counter_ goes to BuildTickerText, which leaves out any record whose displayLimit is not
    // above it; Begin and the first Rebuild both build with 0.
    counter_ = 0;
    offset_ = 0;
    Build();
    if (!text_.isEmpty()) {
        show();
        raise();
        update();
    }
    scrollTimer_.start();
    rebuildTimer_.start();
}

void TickerBand::Build() {
    text_ = TickerDisplayText(
        BuildTickerText(content_.records, content_.acceptedKeys, content_.clock(), counter_));
    // A shorter text starts again from its beginning rather than scrolling past its end.
    if (offset_ >= text_.size())
        offset_ = 0;
    Measure();
}

void TickerBand::Rebuild() {
    Build();
    if (text_.isEmpty()) {
        scrollTimer_.stop();
        rebuildTimer_.stop();
        hide();
        // deleteLater because this runs inside the timer's signal; the destroyed signal then ends
        // the StatusBarTicker's run.
        deleteLater();
        return;
    }
    ++counter_;
    if (isHidden()) {
        // A message whose start has come since the band was made.
        show();
        raise();
    }
    update();
}

void TickerBand::Scroll() {
    if (fits_ || text_.isEmpty())
        return;
    offset_ = NextTickerOffset(text_, offset_);
    update();
}

void TickerBand::Measure() {
    // fits_ decides both whether Scroll moves and whether paintEvent draws the whole text, so it
    // is measured again on every build and resize.
    fits_ = QFontMetrics(font()).horizontalAdvance(text_) <= textRoom().width();
    if (fits_)
        offset_ = 0;
}

void TickerBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Measure();
}

void TickerBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent promises that every pixel is painted, so the whole rectangle is filled
    // before the text is drawn.
    painter.fillRect(rect(), content_.backgroundColour);
    const QFontMetrics metrics(font());
    const QRect room = textRoom();
    const QString shown =
        fits_ ? text_ : TickerFrame(text_, offset_, room.width(), [&metrics](const QString& s) {
            return metrics.horizontalAdvance(s);
        });
    painter.setPen(content_.textColour);
    painter.setFont(font());
    // Clipping to the text room keeps a long frame out of the left margin.
    painter.setClipRect(room);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

QRect TickerBand::textRoom() const {
    return rect().adjusted(kTextMargin, 0, 0, 0);
}

}  // namespace lexoran
