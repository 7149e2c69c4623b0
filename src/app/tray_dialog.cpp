#include "app/tray_dialog.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace lexoran::app {
namespace {

class DesktopTray : public TrayArea {
public:
    explicit DesktopTray(CTrayDialog* owner) : icon_(owner) {
        QObject::connect(&icon_, &QSystemTrayIcon::activated, owner,
                         [owner](QSystemTrayIcon::ActivationReason reason) {
                             const QPoint at = QCursor::pos();
                             switch (reason) {
                                 case QSystemTrayIcon::Trigger:
                                     owner->OnTrayLButtonDown(at.x(), at.y());
                                     break;
                                 case QSystemTrayIcon::DoubleClick:
                                     owner->OnTrayLButtonDblClk(at.x(), at.y());
                                     break;
                                 default:
                                     break;  // the menu is shown by the tray itself
                             }
                         });
    }
    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    bool add(const Record& record) override {
        if (!available())
            return false;
        apply(record);
        icon_.show();
        return icon_.isVisible();
    }
    bool modify(const Record& record) override {
        apply(record);
        return icon_.isVisible();
    }
    bool remove() override {
        icon_.hide();
        return !icon_.isVisible();
    }

private:
    void apply(const Record& record) {
        icon_.setIcon(record.icon);
        icon_.setToolTip(record.tip);
        // The tray shows the menu on a right click by itself, wherever the desktop puts it.
        icon_.setContextMenu(record.menu);
    }
    QSystemTrayIcon icon_;
};

}  // namespace

CTrayDialog::CTrayDialog(QWidget* parent, std::unique_ptr<TrayArea> area)
    : QDialog(parent), area_(area ? std::move(area) : std::make_unique<DesktopTray>(this)) {}

CTrayDialog::~CTrayDialog() {
    if (trayIconShown_)
        area_->remove();
}

void CTrayDialog::setVisible(bool visible) {
    // A dialog centres itself at every show until it counts as placed; once it has been on the
    // screen its place is the one it had there.
    if (!visible && isVisible())
        setAttribute(Qt::WA_Moved, true);
    QDialog::setVisible(visible);
}

bool CTrayDialog::ShowTrayIcon() {
    if (trayIconShown_)
        return false;
    if (area_->add(record_))
        trayIconShown_ = true;
    return trayIconShown_;
}

bool CTrayDialog::HideTrayIcon() {
    if (!trayIconShown_)
        return false;
    const bool removed = area_->remove();
    if (removed)
        trayIconShown_ = false;
    return removed;
}

bool CTrayDialog::UpdateTrayIcon() {
    if (!trayIconShown_)
        return false;
    return area_->modify(record_);
}

}  // namespace lexoran::app
