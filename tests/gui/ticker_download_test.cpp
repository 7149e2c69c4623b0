// The whole ticker against a local HTTPS server: the band appears over a stand-in status line and
// goes when its messages expire; every failure leaves lastError set and no band; servers that
// hang or never stop sending are cut off while the event loop keeps running.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "gui/ticker_test_server.h"
#include "ticker/status_bar_ticker.h"
#include "ticker/ticker_band.h"

namespace lexoran {
namespace {

using test::TestHttpsServer;

// Each record is five CRLF lines: start time, end time, a display limit, a key and the text. The
// second record's lowercase key is not accepted, so only the first and third texts reach the band.
const QByteArray kNews =
    "5/1/2024 9:00 AM\r\n5/1/2024 5:00 PM\r\n1000\r\nWORD\r\n"
    "Welcome to the new season\r\n"
    "5/1/2024 9:00 AM\r\n5/1/2024 5:00 PM\r\n1000\r\nword\r\n"
    "wrong key, never shown\r\n"
    "5/1/2024 9:00 AM\r\n5/1/2024 5:00 PM\r\n2\r\nALL\r\nQuick note\r\n";

// Measures the longest pause of the event loop while it lives.
class Heartbeat {
public:
    // The timer only fires while events are processed, so a long gap between ticks means the event
    // loop was blocked. The first gap is measured from clock start, because last_ begins at 0.
    Heartbeat() {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
        timer_.start(10);
    }
    qint64 worstGapMs() const { return worst_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

class TickerDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        identity_ = test::MakeTestCertificate(identityError_);
    }

    void SetUp() override {
        ASSERT_TRUE(identity_) << identityError_.toStdString();
        ASSERT_TRUE(server_.Listen(*identity_));
        // The panel sits at y 120 and the status label at (10, 50) inside it, so in owner_
        // coordinates the label covers (10, 170, 280, 22). The band geometry checks expect exactly
        // this rectangle.
        owner_.resize(300, 200);
        auto* panel = new QWidget(&owner_);
        panel->setGeometry(0, 120, 300, 80);
        status_ = new QLabel("Ready", panel);
        status_->setGeometry(10, 50, 280, 22);
        owner_.show();
    }

    // Only the scheme is replaced, so an "http" URL still points at the TLS port of the test
    // server.
    QUrl Url(const char* scheme = "https") const {
        QUrl url(QString::fromStdString(
            TickerUrl("127.0.0.1:" + std::to_string(static_cast<int>(server_.port())))));
        url.setScheme(scheme);
        return url;
    }

    // A started ticker over `status`, trusting the test server unless told not to.
    std::unique_ptr<StatusBarTicker> Start(
        QWidget* status, const QUrl& url, bool trust = true,
        std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        auto ticker = std::make_unique<StatusBarTicker>();
        QStringList keys;
        for (const std::string& key : TickerAcceptedKeys()) keys << QString::fromStdString(key);
        // The two colours are passed in this order; the pixel checks below expect the band to show
        // the red one.
        ticker->Init(&owner_, status, url, keys, QColor(255, 255, 255), QColor(255, 0, 0));
        if (trust)
            ticker->setExtraCaCertificates({identity_->certificate});
        // The ticker reads the time through this lambda, so assigning now_ in a test moves the
        // ticker's clock without waiting.
        ticker->setClock([this] { return now_; });
        ticker->setTimeout(timeout);
        ticker->Start();
        return ticker;
    }

    static bool WaitFor(const QSignalSpy& spy, int ms) {
        // qWaitFor keeps processing events while it polls. This lets the download and the ticker's
        // timers run until the spy records a signal or the time runs out.
        return QTest::qWaitFor([&] { return spy.count() > 0; }, ms);
    }

    inline static std::optional<test::TestCertificate> identity_;
    inline static QString identityError_;
    TestHttpsServer server_;
    QWidget owner_;
    QPointer<QLabel> status_;
    TickerTime now_{2024, 5, 1, 12, 0};
};

TEST_F(TickerDownload, BandCoversStatusLineAndGoesWhenMessagesExpire) {
    server_.response = TestHttpsServer::Ok(kNews);
    auto ticker = Start(status_, Url());
    QSignalSpy shown(ticker.get(), &StatusBarTicker::bandShown);
    QSignalSpy finished(ticker.get(), &StatusBarTicker::finished);
    ASSERT_TRUE(WaitFor(shown, 10'000)) << ticker->lastError().toStdString();

    // One fresh fetch of the right file.
    EXPECT_EQ(server_.requests, 1);
    // The request must be a single GET of the ticker path, and it must ask caches not to serve a
    // stored copy.
    EXPECT_TRUE(server_.lastRequest.startsWith("GET /tickertext/ticker.txt HTTP/1.1\r\n"));
    EXPECT_TRUE(server_.lastRequest.contains("\r\nCache-Control: no-cache\r\n"));

    auto* band = qobject_cast<TickerBand*>(ticker->band());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->parentWidget(), &owner_);
    // The band is a child of owner_, not of the label's panel, yet it covers the label exactly:
    // (10, 50) offset by the panel's 120 gives y 170.
    EXPECT_EQ(band->geometry(), QRect(10, 170, 280, 22));
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->text(), "Welcome to the new season ... Quick note");
    // Opposite corners of the rectangle are sampled, which shows the band paints over the whole
    // status line.
    const QImage picture = owner_.grab(QRect(10, 170, 280, 22)).toImage();
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(279, 21)), QColor(255, 0, 0));

    // It follows the status line when the window lays itself out again.
    status_->setGeometry(5, 10, 200, 20);
    // After the move, 10 plus the panel's 120 gives y 130. The band tracks the label's geometry
    // changes.
    EXPECT_EQ(band->geometry(), QRect(5, 130, 200, 20));

    // The note's display limit of two rebuilds runs out about three seconds in.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return band->text() == "Welcome to the new season"; }, 6'000));
    EXPECT_EQ(finished.count(), 0);

    // Five o'clock passes: nothing is left, the band goes.
    QPointer<TickerBand> watched = band;
    // 17:01 is past the 5:00 PM end of every remaining record, so nothing is left to show on the
    // next rebuild.
    now_ = TickerTime{2024, 5, 1, 17, 1};
    EXPECT_TRUE(WaitFor(finished, 3'000));
    // A null QPointer shows the band widget was deleted, not merely hidden.
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(ticker->band(), nullptr);
    // Running out of messages is a normal end, so lastError stays empty.
    EXPECT_EQ(ticker->lastError(), "");
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TickerDownload, EveryFailureSetsLastErrorAndShowsNothing) {
    const QByteArray download = "Failed to download ticker file";
    QLabel outsider("not in the window");
    outsider.resize(100, 20);
    struct Case {
        const char* name;
        QByteArray response;
        QByteArray error;
        // A function rather than a pointer, so each case builds its widget when it runs; the
        // zero-size case shrinks status_ only then.
        std::function<QWidget*()> status;  // the status control to cover
        bool trust = true;
        const char* scheme = "https";
    };
    const auto ours = [this]() -> QWidget* { return status_; };
    // The cases fail at different stages. HTTP status, certificate trust and scheme fail on the
    // transfer. A declared Content-Length or a counted close-delimited body over kMaxBytes fails
    // on size. Unparsable text fails on content. A missing, foreign or empty status widget fails
    // on the window.
    const Case cases[] = {
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", download, ours},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", download, ours},
        {"untrusted certificate", TestHttpsServer::Ok(kNews), download, ours, false},
        {"plain http", TestHttpsServer::Ok(kNews), download, ours, true, "http"},
        {"announced length over the cap",
         "HTTP/1.1 200 OK\r\nContent-Length: 70000\r\n\r\n" + kNews, download, ours},
        {"real length over the cap",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kNews.repeated(400), download, ours},
        {"no complete record", TestHttpsServer::Ok("5/1/2024 9:00 AM\r\nonly a line\r\n"),
         "Ticker file is empty", ours},
        {"empty text", TestHttpsServer::Ok(""), "Ticker file is empty", ours},
        {"status outside the window", TestHttpsServer::Ok(kNews),
         "Wrong resource ID or window handle", [&]() -> QWidget* { return &outsider; }},
        {"no status", TestHttpsServer::Ok(kNews), "Wrong resource ID or window handle",
         []() -> QWidget* { return nullptr; }},
        {"status of no size", TestHttpsServer::Ok(kNews), "Failed to get size of the status bar",
         [this]() -> QWidget* {
             status_->resize(0, 0);
             return status_;
         }},
    };
    // Guards the "real length over the cap" case: that body only tests the byte count if it really
    // exceeds kMaxBytes.
    ASSERT_GT(kNews.repeated(400).size(), StatusBarTicker::kMaxBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.response = c.response;
        server_.requests = 0;
        // Restores the label's size each round, since the zero-size case resizes the shared
        // status_.
        status_->setGeometry(10, 50, 280, 22);
        auto ticker = Start(c.status(), Url(c.scheme), c.trust);
        QSignalSpy finished(ticker.get(), &StatusBarTicker::finished);
        ASSERT_TRUE(WaitFor(finished, 10'000));
        EXPECT_EQ(ticker->lastError(), c.error);
        EXPECT_EQ(ticker->band(), nullptr);
        EXPECT_TRUE(owner_.findChildren<TickerBand*>().isEmpty());
        EXPECT_FALSE(ticker->running());
        // The extra wait lets any late second finished signal arrive before the count is checked.
        QTest::qWait(50);
        EXPECT_EQ(finished.count(), 1);
        // The http URL points at the TLS port, so a zero count means the ticker refused the plain
        // scheme before any request was sent.
        if (QByteArrayView(c.scheme) == "http") {
            EXPECT_EQ(server_.requests, 0);  // nothing was sent in clear
        }
    }
}

TEST_F(TickerDownload, StatusLineGoneBeforeTheTextArrives) {
    server_.response = TestHttpsServer::Ok(kNews);
    // Holding the reply for 400 ms leaves time to delete the status label while the download is
    // still running.
    server_.answerDelayMs = 400;
    auto ticker = Start(status_, Url());
    QSignalSpy finished(ticker.get(), &StatusBarTicker::finished);
    // Deleting only after the server has counted the request makes the label disappear
    // mid-download, not before Start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.requests == 1; }, 10'000));
    delete status_.data();
    ASSERT_TRUE(WaitFor(finished, 10'000));
    // The ticker has to check that the status widget still exists when the text arrives, and fail
    // instead of placing a band.
    EXPECT_EQ(ticker->lastError(), "Wrong resource ID or window handle");
    EXPECT_TRUE(owner_.findChildren<TickerBand*>().isEmpty());
}

TEST_F(TickerDownload, HangingServersTimeOutWithoutStoppingTheEventLoop) {
    // One server never even completes the TLS handshake; the other reads the request and
    // never answers.
    QTcpServer mute;
    // A plain TCP listener accepts the connection but never answers the TLS handshake.
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    QUrl muteUrl = Url();
    muteUrl.setPort(mute.serverPort());
    server_.mode = TestHttpsServer::Mode::kSilent;

    for (const QUrl& url : {muteUrl, Url()}) {
        SCOPED_TRACE(url.toString().toStdString());
        // A new heartbeat per URL, so each gap measured belongs to one download.
        Heartbeat heartbeat;
        QElapsedTimer clock;
        clock.start();
        auto ticker = Start(status_, url, true, std::chrono::milliseconds(1500));
        QSignalSpy finished(ticker.get(), &StatusBarTicker::finished);
        ASSERT_TRUE(WaitFor(finished, 10'000));
        // The 100 ms margin under the 1500 ms time-out allows for timer slack. An earlier end
        // would mean some other failure stopped the download.
        EXPECT_GE(clock.elapsed(), 1400);  // it was the time-out that ended it
        EXPECT_EQ(ticker->lastError(), "Failed to download ticker file");
        EXPECT_EQ(ticker->band(), nullptr);
        // Gaps under a second show the time-out is waited for on the event loop, not by blocking.
        EXPECT_LT(heartbeat.worstGapMs(), 1000);
    }
    // Proves the second URL got past the handshake and its request reached the silent server, so
    // that case timed out after sending.
    EXPECT_GE(server_.requests, 1);
}

TEST_F(TickerDownload, EndlessBodyOrHeaderIsCutOffAtTheSizeCap) {
    for (const auto mode :
         {TestHttpsServer::Mode::kEndless, TestHttpsServer::Mode::kEndlessHeader}) {
        SCOPED_TRACE(int(mode));
        server_.mode = mode;
        // The server's counters carry over between rounds, so they are cleared before each mode.
        server_.bodyBytesSent = 0;
        server_.clientClosed = false;
        Heartbeat heartbeat;
        // A time-out far beyond the wait below: only the size cap can end this download in time.
        auto ticker = Start(status_, Url(), true, std::chrono::minutes(5));
        QSignalSpy finished(ticker.get(), &StatusBarTicker::finished);
        ASSERT_TRUE(WaitFor(finished, 20'000));
        EXPECT_EQ(ticker->lastError(), "Failed to download ticker file");
        if (mode == TestHttpsServer::Mode::kEndless) {
            // The server keeps up to 64 KiB queued ahead of the reader, so the count can exceed
            // what the ticker read. Exceeding kMaxBytes shows the body was really read up to the
            // cap. In header mode the padding is counted too, but the cap may be reached within
            // the header.
            EXPECT_GT(server_.bodyBytesSent, StatusBarTicker::kMaxBytes);
        }
        // An upper bound on the bytes sent shows the ticker stops reading soon after the cap.
        EXPECT_LT(server_.bodyBytesSent, 4 * 1024 * 1024);
        // The ticker hung up rather than reading on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server_.clientClosed; }, 5'000));
        const qint64 sentAtClose = server_.bodyBytesSent;
        QTest::qWait(300);
        // The server's pump writes only while the socket is connected, so a steady count confirms
        // the connection is really closed.
        EXPECT_EQ(server_.bodyBytesSent, sentAtClose);
        EXPECT_LT(heartbeat.worstGapMs(), 1000);
    }
}

TEST_F(TickerDownload, ARedirectAndAChunkedTextAreFollowed) {
    QUrl moved = Url();
    moved.setPath("/tickertext/moved.txt");
    // The text is split after 60 bytes into two chunks. Sizes are in hex, and the second size
    // carries a ";x=1" extension that the chunk parser must skip.
    const QByteArray half = kNews.left(60);
    server_.answers = {
        "HTTP/1.1 302 Found\r\nLocation: " + moved.toEncoded() +
            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
            QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n" +
            QByteArray::number(kNews.size() - half.size(), 16) + ";x=1\r\n" + kNews.mid(60) +
            "\r\n0\r\n\r\n",
    };
    auto ticker = Start(status_, Url());
    QSignalSpy shown(ticker.get(), &StatusBarTicker::bandShown);
    ASSERT_TRUE(WaitFor(shown, 10'000)) << ticker->lastError().toStdString();
    // Request 0 gets the 302 and request 1 gets the chunked answer, so two requests mean the
    // redirect was followed once.
    EXPECT_EQ(server_.requests, 2);
    EXPECT_TRUE(server_.lastRequest.startsWith("GET /tickertext/moved.txt HTTP/1.1\r\n"));
    auto* band = qobject_cast<TickerBand*>(ticker->band());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->text(), "Welcome to the new season ... Quick note");

    // A redirect to a plain address is not followed.
    QUrl plain = moved;
    // Same path and port but plain http: following it would downgrade from TLS.
    plain.setScheme("http");
    server_.answers = {"HTTP/1.1 301 Moved\r\nLocation: " + plain.toEncoded() +
                       "\r\nContent-Length: 0\r\n\r\n"};
    server_.requests = 0;
    auto refused = Start(status_, Url());
    QSignalSpy finished(refused.get(), &StatusBarTicker::finished);
    ASSERT_TRUE(WaitFor(finished, 10'000));
    EXPECT_EQ(refused->lastError(), "Failed to download ticker file");
    // One request means the ticker stopped at the 301 and never connected to the http address.
    EXPECT_EQ(server_.requests, 1);
}

}  // namespace
}  // namespace lexoran
