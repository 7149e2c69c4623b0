/*
 * Drives the ticker from configuration to band. Init stores the settings, and Start launches one
 * TickerFetch guarded by the deadline timer. The fetched text goes to OnText, which parses it,
 * checks the status control and creates the TickerBand. From then on an event filter keeps the
 * band laid over the status control and reports when it is shown. Fail records an error and calls
 * End, which also runs when the band is destroyed; the running_ flag lets finished() fire at most
 * once per run.
 */
#include "ticker/status_bar_ticker.h"

#include <QDateTime>
#include <QEvent>
#include <QWidget>
#include <string_view>

#include "ticker/ticker_band.h"
#include "ticker/ticker_fetch.h"

namespace lexoran {
namespace {

const char* const kDownloadFailed = "Failed to download ticker file";
const char* const kEmptyText = "Ticker file is empty";
const char* const kNoStatusControl = "Wrong resource ID or window handle";
const char* const kNoStatusSize = "Failed to get size of the status bar";

// Reads the wall clock into the TickerTime fields that BuildTickerText compares record dates
// against; this is the default clock until setClock replaces it.
TickerTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return TickerTime{now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                      now.time().minute()};
}

}  // namespace

StatusBarTicker::StatusBarTicker(QObject* parent) : QObject(parent), clock_(LocalNow) {
    deadline_.setSingleShot(true);
    // The deadline covers the whole download, redirects included; if it fires before the text
    // arrives, the run fails as a download failure.
    connect(&deadline_, &QTimer::timeout, this, [this] { Fail(kDownloadFailed); });
}

StatusBarTicker::~StatusBarTicker() {
    // Cancels a download still in progress so that no done or failed signal reaches this object
    // while it is being destroyed.
    DropReply();
    if (band_) {
        // Disconnected first so that the band's destroyed signal, emitted by the delete below,
        // does not call End on this half-destroyed object.
        disconnect(band_, nullptr, this, nullptr);
        delete band_.data();
    }
}

void StatusBarTicker::Init(QWidget* owner, QWidget* statusControl, const QUrl& url,
                           const QStringList& acceptedKeys, const QColor& textColour,
                           const QColor& backgroundColour) {
    owner_ = owner;
    statusControl_ = statusControl;
    url_ = url;
    acceptedKeys_.clear();
    // Converted once to std::string, the form BuildTickerText compares each record's key against
    // on every rebuild.
    for (const QString& key : acceptedKeys) acceptedKeys_.push_back(key.toStdString());
    textColour_ = textColour;
    backgroundColour_ = backgroundColour;
    lastError_.clear();
    initialised_ = true;
}

QWidget* StatusBarTicker::band() const {
    return band_.data();
}

void StatusBarTicker::setExtraCaCertificates(const QList<QSslCertificate>& certificates) {
    extraCaCertificates_ = certificates;
}

void StatusBarTicker::setClock(std::function<TickerTime()> clock) {
    clock_ = std::move(clock);
}

void StatusBarTicker::setTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
}

void StatusBarTicker::Start() {
    if (!initialised_ || started_)
        return;
    started_ = true;
    running_ = true;

    // Only an authenticated server may put text into our window.
    if (!url_.isValid() || url_.scheme() != QLatin1String("https") || url_.host().isEmpty()) {
        // Deferred to the event loop so that finished() never fires inside Start, just as every
        // other outcome arrives later from a signal.
        QTimer::singleShot(0, this, [this] { Fail(kDownloadFailed); });
        return;
    }

    // Everything the server sends is bounded, its headers included; the text itself may
    // be kMaxBytes long.
    fetch_ = new TickerFetch(url_, kMaxBytes, extraCaCertificates_, this);
    connect(fetch_, &TickerFetch::done, this, [this](QByteArray text) {
        // The fetch is dropped and the deadline stopped before parsing, so a late timeout or
        // failure can no longer reach Fail once the text is in hand.
        DropReply();
        deadline_.stop();
        OnText(text);
    });
    connect(fetch_, &TickerFetch::failed, this, [this] { Fail(kDownloadFailed); });
    fetch_->start();
    deadline_.start(timeout_);
}

void StatusBarTicker::OnText(const QByteArray& text) {
    std::vector<TickerRecord> records =
        ParseTickerText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (records.empty()) {
        Fail(kEmptyText);
        return;
    }
    // Checked only now, after the download, because the windows may have gone meanwhile; QPointer
    // makes a destroyed owner or control read as null.
    if (!owner_ || !statusControl_ || !owner_->isAncestorOf(statusControl_)) {
        Fail(kNoStatusControl);
        return;
    }
    if (statusControl_->rect().isEmpty()) {
        Fail(kNoStatusSize);
        return;
    }

    TickerBand::Content content{std::move(records), acceptedKeys_, clock_, textColour_,
                                backgroundColour_};
    // The owner window is the band's parent and deletes it with itself; the band also deletes
    // itself when no message is left, and either way its destroyed signal ends the run.
    auto* band = new TickerBand(owner_, std::move(content));  // owned by the owner window
    band_ = band;
    connect(band, &QObject::destroyed, this, [this] { End(); });
    PlaceBand();
    // The status control is watched for moves and resizes, and the band for its Show event, which
    // becomes bandShown().
    statusControl_->installEventFilter(this);
    band->installEventFilter(this);
    band->Begin();
}

bool StatusBarTicker::eventFilter(QObject* watched, QEvent* event) {
    // Example: when the status control is resized to 600 by 22 pixels, PlaceBand gives the band
    // that same size at the control's origin mapped into owner coordinates.
    if (band_ && watched == statusControl_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceBand();
    if (band_ && watched == band_ && event->type() == QEvent::Show)
        emit bandShown();
    return QObject::eventFilter(watched, event);
}

void StatusBarTicker::PlaceBand() {
    if (!band_ || !owner_ || !statusControl_ || !owner_->isAncestorOf(statusControl_))
        return;
    band_->setGeometry(
        QRect(statusControl_->mapTo(owner_.data(), QPoint(0, 0)), statusControl_->size()));
}

void StatusBarTicker::Fail(const QString& error) {
    // After End, running_ is false, so only the first error of a run is kept and later failures
    // are ignored.
    if (!running_)
        return;
    lastError_ = error;
    DropReply();
    End();
}

void StatusBarTicker::DropReply() {
    if (fetch_) {
        TickerFetch* fetch = fetch_.data();
        // Cleared before cancel so that any re-entrant call finds no fetch; deleteLater is used
        // because the fetch may still be emitting the signal that led here.
        fetch_ = nullptr;
        disconnect(fetch, nullptr, this, nullptr);
        fetch->cancel();
        fetch->deleteLater();
    }
}

void StatusBarTicker::End() {
    if (!running_)
        return;
    running_ = false;
    deadline_.stop();
    if (statusControl_)
        statusControl_->removeEventFilter(this);
    emit finished();
}

}  // namespace lexoran
