/*
 * Makes a widget's tooltip show as literal text. The filter catches ToolTip events, escapes the
 * tip, turns newlines into line breaks and keeps spaces through pre-wrap. The filter is parented
 * to the widget, so it is deleted with it.
 */
#include "ui/plain_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QToolTip>
#include <QWidget>

namespace lexoran::ui {
namespace {

class PlainToolTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = widget->toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainTipHtml(tip), widget);
        // Returning true keeps the default tooltip handling from running.
        return true;
    }
};

}  // namespace

// Example: "a<b\nc" becomes "<p style='white-space:pre-wrap'>a&lt;b<br>c</p>".
QString PlainTipHtml(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre-wrap'>") + escaped + QStringLiteral("</p>");
}

void ShowToolTipPlain(QWidget* widget) {
    widget->installEventFilter(new PlainToolTipFilter(widget));
}

}  // namespace lexoran::ui
