#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

#include "ticker/ticker_text.h"

class QWidget;

namespace lexoran {

class TickerBand;
class TickerFetch;

// The news ticker: fetches the news text once, and while any of its messages is current shows
// them in a red band over the main window's status line. Owned by the main window; everything
// runs on the user-interface thread without blocking it (the download is asynchronous, the
// text small). After Start the owner only reads lastError().
class StatusBarTicker : public QObject {
    Q_OBJECT
public:
    // The largest news text accepted, and how long the whole download may take.
    static constexpr qint64 kMaxBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kTimeout{15'000};

    explicit StatusBarTicker(QObject* parent = nullptr);
    ~StatusBarTicker() override;

    // Stores the configuration and empties lastError(). The band will be a child of `owner`
    // covering `statusControl`, which must lie inside `owner`; its place is read when the text
    // has arrived and follows the status control's moves and resizes from then on. `url` must be
    // an https address; the main window passes TickerUrl(<host setting>), TickerAcceptedKeys(),
    // white and red.
    void Init(QWidget* owner, QWidget* statusControl, const QUrl& url,
              const QStringList& acceptedKeys, const QColor& textColour,
              const QColor& backgroundColour);

    // Starts the download and returns at once. Runs once: later calls do nothing.
    void Start();

    // Empty unless a step failed; then one of "Failed to download ticker file", "Ticker file is
    // empty", "Wrong resource ID or window handle", "Failed to get size of the status bar".
    QString lastError() const { return lastError_; }

    // True from Start until the ticker has failed or its band has gone.
    bool running() const { return running_; }

    // The band while it exists, else null.
    QWidget* band() const;

    // Certificates trusted in addition to the system's, for a server with a private authority
    // (a test's own server). Certificate checks stay on in every case.
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);
    // Where the current local time comes from (the wall clock by default).
    void setClock(std::function<TickerTime()> clock);
    void setTimeout(std::chrono::milliseconds timeout);

signals:
    // The band has become visible.
    void bandShown();
    // The ticker has ended: a step failed (lastError() says which) or the band has gone.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnText(const QByteArray& text);
    void Fail(const QString& error);
    void DropReply();
    void End();
    void PlaceBand();

    QPointer<QWidget> owner_;
    QPointer<QWidget> statusControl_;
    QUrl url_;
    std::vector<std::string> acceptedKeys_;
    QColor textColour_;
    QColor backgroundColour_;
    QString lastError_;

    QList<QSslCertificate> extraCaCertificates_;
    std::function<TickerTime()> clock_;
    std::chrono::milliseconds timeout_ = kTimeout;

    bool initialised_ = false;
    bool started_ = false;
    bool running_ = false;
    QPointer<TickerFetch> fetch_;
    QTimer deadline_;
    // Held as a plain widget: the band's own events still reach eventFilter while ~QWidget runs,
    // when the object is no longer a TickerBand and a pointer of that type would be a bad cast.
    QPointer<QWidget> band_;
};

}  // namespace lexoran
