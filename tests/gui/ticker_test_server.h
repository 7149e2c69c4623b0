#pragma once

// Test-only HTTPS server on 127.0.0.1 for the ticker's download tests, with a self-signed
// certificate made at run time by the openssl command. Nothing here is used outside the tests.

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace lexoran::test {

struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
};

// A fresh key and a self-signed certificate for 127.0.0.1, valid for two days. On failure
// returns nothing and says why in `error`.
inline std::optional<TestCertificate> MakeTestCertificate(QString& error) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = "no temporary folder";
        return std::nullopt;
    }
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                              "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                              dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    if (!openssl.waitForFinished(30'000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        error = "the openssl command failed: " + openssl.errorString() + " " +
                QString::fromLocal8Bit(openssl.readAll());
        return std::nullopt;
    }
    const auto certificates = QSslCertificate::fromPath(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    if (certificates.size() != 1 || !keyFile.open(QIODevice::ReadOnly)) {
        error = "openssl wrote no certificate or key";
        return std::nullopt;
    }
    TestCertificate made{certificates.first(), QSslKey(keyFile.readAll(), QSsl::Ec)};
    if (made.key.isNull()) {
        error = "the key does not load";
        return std::nullopt;
    }
    return made;
}

// Answers every request on its connection in one of three ways.
class TestHttpsServer {
public:
    enum class Mode {
        kAnswer,         // sends `response` as it is and closes
        kSilent,         // reads the request and never answers
        kEndless,        // sends a 200 head and then body bytes until the client goes away
        kEndlessHeader,  // sends a status line and then one header line that never ends
    };

    Mode mode = Mode::kAnswer;
    QByteArray response;
    // When not empty, request n (from 0) is answered with answers[n] (the last one for any
    // further request) instead of `response`.
    std::vector<QByteArray> answers;
    int answerDelayMs = 0;

    // What the server saw.
    QByteArray lastRequest;
    int requests = 0;
    qint64 bodyBytesSent = 0;
    bool clientClosed = false;

    static QByteArray Ok(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    bool Listen(const TestCertificate& identity) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(identity.certificate);
        config.setPrivateKey(identity.key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients bring no certificate
        server_.setSslConfiguration(config);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) Serve(socket);
        });
        return server_.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return server_.serverPort(); }

private:
    void Serve(QTcpSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            clientClosed = true;
            socket->deleteLater();
        });
        auto read = [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            lastRequest = *request;
            ++requests;
            request->clear();
            Answer(socket);
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, read);
        read();
    }

    void Answer(QTcpSocket* socket) {
        switch (mode) {
            case Mode::kAnswer: {
                const QByteArray answer =
                    answers.empty()
                        ? response
                        : answers[std::min(std::size_t(requests - 1), answers.size() - 1)];
                QTimer::singleShot(answerDelayMs, socket, [socket, answer] {
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
                break;
            }
            case Mode::kSilent:
                break;
            case Mode::kEndless:
            case Mode::kEndlessHeader: {
                socket->write(mode == Mode::kEndless
                                  ? "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                    "Connection: close\r\n\r\n"
                                  : "HTTP/1.1 200 OK\r\nX-Padding: ");
                auto* pump = new QTimer(socket);
                QObject::connect(pump, &QTimer::timeout, socket, [this, socket] {
                    // Keep a little queued so the server runs as fast as the client reads.
                    if (socket->state() != QAbstractSocket::ConnectedState ||
                        socket->bytesToWrite() > 64 * 1024)
                        return;
                    const QByteArray chunk(16 * 1024, 'x');
                    socket->write(chunk);
                    bodyBytesSent += chunk.size();
                });
                pump->start(1);
                break;
            }
        }
    }

    QSslServer server_;
};

}  // namespace lexoran::test
