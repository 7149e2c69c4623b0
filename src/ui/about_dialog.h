#pragma once

#include <QDialog>
#include <QFont>
#include <QUrl>

class QLabel;

namespace lexoran::ui {

// Where the about box's two links lead. The host is the maker's web site.
struct MakerLinks {
    QString siteHost = QStringLiteral("www.lexoran.example");
    QString supportAddress = QStringLiteral("support@lexoran.example");
    QUrl website() const { return QUrl(QStringLiteral("https://%1/").arg(siteHost)); }
    QUrl contactPage() const {
        return QUrl(QStringLiteral("https://%1/contact-support.php").arg(siteHost));
    }
};

// The about box: icon, name and version, rights notice, the contact and web site links (blue,
// with the hand cursor while the pointer is over them) and two notices in a small light font.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(MakerLinks links = {}, QWidget* parent = nullptr);

    // The link areas in the dialog's coordinates.
    QRect contactArea() const;
    QRect websiteArea() const;
    const QFont& noticeFont() const { return noticeFont_; }
    QLabel* warningNotice() const { return warning_; }
    QLabel* trademarkNotice() const { return trademark_; }

signals:
    // A link was clicked; the dialog has asked the desktop to open it.
    void linkOpened(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A box given in dialog units, in pixels of the dialog's own font (never smaller than the
    // units of the usual 8-point one), so that the box grows with a larger font.
    QRect units(int x, int y, int w, int h) const;

    MakerLinks links_;
    double scale_ = 1.0;
    QFont noticeFont_;
    QLabel* warning_ = nullptr;
    QLabel* trademark_ = nullptr;
};

}  // namespace lexoran::ui
