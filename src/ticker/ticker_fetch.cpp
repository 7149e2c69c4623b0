#include "ticker/ticker_fetch.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThreadPool>
#include <QTimer>
#include <atomic>

namespace lexoran {
namespace {

// Chunk-size lines and trailers come on top of the body; this much room is left for them.
constexpr qint64 kMaxChunkOverhead = 16 * 1024;

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Decodes a chunked body. True when the last chunk has come (`body` then holds the data);
// `bad` is set for a malformed one or one past `maxBody`.
bool DecodeChunks(const QByteArray& raw, qint64 maxBody, QByteArray& body, bool& bad) {
    body.clear();
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = raw.indexOf("\r\n", at);
        if (lineEnd < 0)
            return false;
        QByteArray sizeText = raw.mid(at, lineEnd - at);
        if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0)
            sizeText.truncate(semi);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || size > maxBody || body.size() + size > maxBody) {
            bad = true;
            return false;
        }
        at = lineEnd + 2;
        if (size == 0)
            return raw.indexOf("\r\n", at) >= 0;  // the end of the (empty) trailer
        if (raw.size() < at + size + 2)
            return false;
        body += raw.mid(at, size);
        at += size + 2;
    }
}

}  // namespace

TickerFetch::TickerFetch(const QUrl& url, qint64 maxBodyBytes,
                         const QList<QSslCertificate>& extraCa, QObject* parent)
    : QObject(parent), url_(url), maxBody_(maxBodyBytes), extraCa_(extraCa) {}

TickerFetch::~TickerFetch() {
    dropSocket();
}

void TickerFetch::start() {
    // The secure connection's library loads on its first use, which takes tens of milliseconds:
    // that happens on a pooled thread, and the connection starts back on this one once it is done.
    static std::atomic<bool> prepared{false};
    if (prepared.load()) {
        connectTo(url_);
        return;
    }
    QPointer<TickerFetch> self(this);
    QThreadPool::globalInstance()->start([self] {
        QSslSocket::supportsSsl();
        prepared = true;
        // Posted to the application, which outlives any fetcher; the pointer is looked at on the
        // fetcher's own thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self && !self->finished_)
                    self->connectTo(self->url_);
            },
            Qt::QueuedConnection);
    });
}

void TickerFetch::cancel() {
    finished_ = true;
    dropSocket();
}

void TickerFetch::connectTo(const QUrl& url) {
    dropSocket();
    url_ = url;
    buffer_.clear();
    received_ = 0;
    headDone_ = false;
    contentLength_ = -1;
    chunked_ = false;
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        // Reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    auto* socket = new QSslSocket(this);
    socket_ = socket;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!extraCa_.isEmpty())
        ssl.addCaCertificates(extraCa_);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(ssl);
    // Qt stops reading from the connection once this much waits unread, so even between two
    // of our reads the server can't fill memory.
    socket->setReadBufferSize(64 * 1024);
    connect(socket, &QSslSocket::encrypted, this, &TickerFetch::onEncrypted);
    connect(socket, &QSslSocket::readyRead, this, &TickerFetch::onReadyRead);
    connect(socket, &QSslSocket::disconnected, this, &TickerFetch::onClosed);
    connect(socket, &QSslSocket::sslErrors, this, [this] { finish(false); });
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                if (error == QAbstractSocket::RemoteHostClosedError)
                    onClosed();
                else
                    finish(false);
            });
    socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
}

void TickerFetch::onEncrypted() {
    if (!socket_)
        return;
    QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
    if (url_.port() != -1)
        host += ':' + QByteArray::number(url_.port());
    QByteArray path = url_.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url_.hasQuery())
        path += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
    // Always the current file: proxies and caches are asked not to answer from a copy.
    socket_->write("GET " + path + " HTTP/1.1\r\nHost: " + host +
                   "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n"
                   "Accept-Encoding: identity\r\nConnection: close\r\n"
                   "User-Agent: Lexoran\r\n\r\n");
}

void TickerFetch::onReadyRead() {
    if (!socket_ || finished_)
        return;
    // The whole answer is bounded: head, body and the framing of a chunked body together.
    const qint64 cap = kMaxHeadBytes + maxBody_ + kMaxChunkOverhead;
    const QByteArray data = socket_->read(cap + 1 - received_);
    received_ += data.size();
    buffer_ += data;
    if (received_ > cap) {
        finish(false);
        return;
    }
    if (!headDone_) {
        const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (buffer_.size() > kMaxHeadBytes)
                finish(false);
            return;
        }
        if (headEnd + 4 > kMaxHeadBytes) {
            finish(false);
            return;
        }
        if (!parseHead(headEnd))
            return;
    }
    QByteArray body;
    bool bad = false;
    if (bodyComplete(false, body, bad))
        finish(true, body);
    else if (bad)
        finish(false);
}

bool TickerFetch::parseHead(qsizetype headEnd) {
    const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
    const QList<QByteArray> status = lines.front().trimmed().split(' ');
    bool ok = false;
    const int code =
        status.size() >= 2 && status[0].startsWith("HTTP/1.") ? status[1].toInt(&ok) : 0;
    if (!ok) {
        finish(false);
        return false;
    }
    QByteArray location;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            contentLength_ = value.toLongLong(&ok);
            if (!ok || contentLength_ < 0 || contentLength_ > maxBody_) {
                finish(false);
                return false;
            }
        } else if (name == "transfer-encoding") {
            chunked_ = value.toLower().contains("chunked");
        } else if (name == "location") {
            location = value;
        }
    }
    if (IsRedirect(code) && !location.isEmpty()) {
        const QUrl next = url_.resolved(QUrl::fromEncoded(location));
        if (++redirects_ > kMaxRedirects || next.scheme() != QLatin1String("https")) {
            finish(false);
            return false;
        }
        // From the event loop: the socket whose signal this is must not go inside it.
        QTimer::singleShot(0, this, [this, next] {
            if (!finished_)
                connectTo(next);
        });
        dropSocket();
        return false;
    }
    if (code != 200) {
        finish(false);
        return false;
    }
    buffer_.remove(0, headEnd + 4);
    headDone_ = true;
    return true;
}

bool TickerFetch::bodyComplete(bool closed, QByteArray& body, bool& bad) const {
    if (chunked_)
        return DecodeChunks(buffer_, maxBody_, body, bad);
    if (buffer_.size() > maxBody_) {
        bad = true;
        return false;
    }
    if (contentLength_ >= 0) {
        if (buffer_.size() < contentLength_) {
            bad = closed;
            return false;
        }
        body = buffer_.left(contentLength_);
        return true;
    }
    if (!closed)
        return false;
    body = buffer_;
    return true;
}

void TickerFetch::onClosed() {
    if (!socket_ || finished_)
        return;
    if (socket_->bytesAvailable() > 0)
        onReadyRead();
    if (finished_ || !socket_)
        return;
    QByteArray body;
    bool bad = false;
    if (headDone_ && bodyComplete(true, body, bad))
        finish(true, body);
    else
        finish(false);
}

void TickerFetch::finish(bool ok, const QByteArray& body) {
    if (finished_)
        return;
    finished_ = true;
    dropSocket();
    if (ok)
        emit done(body);
    else
        emit failed();
}

void TickerFetch::dropSocket() {
    if (!socket_)
        return;
    QSslSocket* socket = socket_.data();
    socket_ = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

}  // namespace lexoran
