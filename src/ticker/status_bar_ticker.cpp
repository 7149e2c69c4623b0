#include "ticker/status_bar_ticker.h"

#include <QDateTime>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWidget>
#include <string_view>

#include "ticker/ticker_band.h"

namespace lexoran {
namespace {

const char* const kDownloadFailed = "Failed to download ticker file";
const char* const kEmptyText = "Ticker file is empty";
const char* const kNoStatusControl = "Wrong resource ID or window handle";
const char* const kNoStatusSize = "Failed to get size of the status bar";

TickerTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return TickerTime{now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                      now.time().minute()};
}

}  // namespace

StatusBarTicker::StatusBarTicker(QObject* parent) : QObject(parent), clock_(LocalNow) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { Fail(kDownloadFailed); });
}

StatusBarTicker::~StatusBarTicker() {
    DropReply();
    if (band_) {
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
        QTimer::singleShot(0, this, [this] { Fail(kDownloadFailed); });
        return;
    }

    network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url_);
    // Always the current file: no cached copy is used, none is kept, and proxies are asked not
    // to answer from theirs.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!extraCaCertificates_.isEmpty())
        ssl.addCaCertificates(extraCaCertificates_);
    request.setSslConfiguration(ssl);

    reply_ = network_->get(request);
    // Qt stops reading from the connection once this much is waiting, so a server that sends
    // without end can't fill memory even between two of our reads.
    reply_->setReadBufferSize(kMaxBytes + 1);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // Too long already by its own account. The reply can't be aborted from inside this
        // signal, so it goes as soon as the signal is done.
        if (length.isValid() && length.toLongLong() > kMaxBytes)
            QMetaObject::invokeMethod(
                this, [this] { Fail(kDownloadFailed); }, Qt::QueuedConnection);
    });
    connect(reply_, &QNetworkReply::readyRead, this, &StatusBarTicker::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &StatusBarTicker::OnReplyFinished);
    deadline_.start(timeout_);
}

void StatusBarTicker::OnReadyRead() {
    if (!reply_)
        return;
    body_ += reply_->read(kMaxBytes + 1 - body_.size());
    if (body_.size() > kMaxBytes)
        Fail(kDownloadFailed);
}

void StatusBarTicker::OnReplyFinished() {
    if (!reply_)
        return;
    if (reply_->error() != QNetworkReply::NoError) {
        Fail(kDownloadFailed);
        return;
    }
    OnReadyRead();
    if (!running_)
        return;
    const QByteArray text = body_;
    DropReply();
    deadline_.stop();
    OnText(text);
}

void StatusBarTicker::OnText(const QByteArray& text) {
    std::vector<TickerRecord> records =
        ParseTickerText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (records.empty()) {
        Fail(kEmptyText);
        return;
    }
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
    band_ = new TickerBand(owner_, std::move(content));  // owned by the owner window
    connect(band_, &QObject::destroyed, this, [this] { End(); });
    PlaceBand();
    statusControl_->installEventFilter(this);
    band_->installEventFilter(this);
    band_->Begin();
}

bool StatusBarTicker::eventFilter(QObject* watched, QEvent* event) {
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
    if (!running_)
        return;
    lastError_ = error;
    DropReply();
    End();
}

void StatusBarTicker::DropReply() {
    if (reply_) {
        QNetworkReply* reply = reply_.data();
        reply_ = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    body_.clear();
    body_.squeeze();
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
