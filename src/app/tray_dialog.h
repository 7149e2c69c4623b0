#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <memory>

class QMenu;

namespace lexoran::app {

// What CTrayDialog asks of the desktop's notification area. The real one sits on
// QSystemTrayIcon; tests put in one that accepts or refuses as they please.
class TrayArea {
public:
    struct Record {
        QIcon icon;
        QString tip;
        QMenu* menu = nullptr;
    };
    virtual ~TrayArea() = default;
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    // Each answers whether the desktop took the request.
    virtual bool add(const Record& record) = 0;
    virtual bool modify(const Record& record) = 0;
    virtual bool remove() = 0;
};

// A dialog that can put one icon for itself into the notification area and take it away, and
// turns mouse actions on the icon into operations a subclass may override.
class CTrayDialog : public QDialog {
    Q_OBJECT
public:
    // Without an area of its own it uses the desktop's.
    explicit CTrayDialog(QWidget* parent = nullptr, std::unique_ptr<TrayArea> area = nullptr);
    ~CTrayDialog() override;

    void SetTrayIcon(const QIcon& icon) { record_.icon = icon; }
    // Tips are cut to 127 characters, the most a notification area is sure to show.
    void SetTrayTip(const QString& tip) { record_.tip = tip.left(127); }
    void SetTrayMenu(QMenu* menu) { record_.menu = menu; }
    bool ShowTrayIcon();
    bool HideTrayIcon();
    bool UpdateTrayIcon();

    bool trayIconShown() const { return trayIconShown_; }
    bool trayAvailable() const { return area_->available(); }
    TrayArea& trayArea() { return *area_; }

    // Mouse operations on the icon, x and y in screen coordinates. A right click is the tray's
    // own: it shows the tray menu wherever the desktop puts it.
    virtual void OnTrayRestore() {}
    virtual void OnTrayLButtonDown(int, int) {}
    virtual void OnTrayLButtonDblClk(int, int) { OnTrayRestore(); }

    // A dialog shown again comes back where it was, not centred anew: hidden in the tray it
    // may sit beside the very window it reads, and the user put it there.
    void setVisible(bool visible) override;

private:
    std::unique_ptr<TrayArea> area_;
    TrayArea::Record record_;
    bool trayIconShown_ = false;
};

}  // namespace lexoran::app
