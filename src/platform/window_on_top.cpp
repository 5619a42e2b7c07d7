#include "platform/window_on_top.h"

#include <QString>
#include <QWidget>
#include <QWindow>

void PlaceWindowOnTop(QWidget* window, bool onTop) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == window->windowFlags()) return;
    QWindow* handle = window->windowHandle();
    if (handle == nullptr) {
        window->setWindowFlags(flags);  // no native window yet: nothing to hide
        return;
    }
    // QWidget::setWindowFlags would re-create the native window hidden, which ends a modal
    // dialog's exec(). Telling the existing native window keeps it mapped.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
}

bool WindowSystemAllowsOnTop(const QString& platformName) {
    return !platformName.startsWith(QLatin1String("wayland"));
}
