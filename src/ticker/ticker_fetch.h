#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

class QSslSocket;

namespace lexoran {

// One GET of an https address over a connection of its own, with a bound on everything the
// server sends: the status line and headers as well as the body. (The network access manager
// keeps reading a header line for as long as the server sends one, so a server that never
// ends its headers could fill memory before any bound on the body applies.)
//
// Certificates are checked as usual (the system's authorities and any extra ones given); a
// redirect is followed to another https address only, at most kMaxRedirects times; a body
// comes by its length, in chunks, or until the connection closes. Exactly one of done and
// failed is emitted, after which the fetcher has let go of its connection.
class TickerFetch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxHeadBytes = 16 * 1024;
    static constexpr int kMaxRedirects = 5;

    TickerFetch(const QUrl& url, qint64 maxBodyBytes, const QList<QSslCertificate>& extraCa,
                QObject* parent = nullptr);
    ~TickerFetch() override;

    void start();
    // Drops the connection; no signal follows.
    void cancel();

    // Bytes received on the current connection, head included.
    qint64 received() const { return received_; }

signals:
    void done(const QByteArray& body);
    void failed();

private:
    void connectTo(const QUrl& url);
    void onEncrypted();
    void onReadyRead();
    void onClosed();
    bool parseHead(qsizetype headEnd);
    // Whether the body is complete; fills `body` when it is.
    bool bodyComplete(bool closed, QByteArray& body, bool& bad) const;
    void finish(bool ok, const QByteArray& body = {});
    void dropSocket();

    QUrl url_;
    qint64 maxBody_;
    QList<QSslCertificate> extraCa_;
    QPointer<QSslSocket> socket_;
    int redirects_ = 0;
    bool finished_ = false;

    // The answer on the current connection.
    QByteArray buffer_;
    qint64 received_ = 0;
    bool headDone_ = false;
    qint64 contentLength_ = -1;
    bool chunked_ = false;
};

}  // namespace lexoran
