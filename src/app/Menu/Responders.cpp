#include "app/Menu/Responders.h"

#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QWidget>

namespace brindlet::Responders {

QWidget* firstResponder(QWidget* window) {
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return QApplication::focusWidget();
    QWidget* focus = window->window()->focusWidget();
    return focus ? focus : window;
}

bool send(QWidget* start, const char* slot) {
    const QByteArray signature = QMetaObject::normalizedSignature(QByteArray(slot) + "()");
    for (QWidget* widget = start; widget; widget = widget->parentWidget()) {
        if (widget->metaObject()->indexOfMethod(signature.constData()) < 0)
            continue;
        return QMetaObject::invokeMethod(widget, slot, Qt::DirectConnection);
    }
    return false;
}

} // namespace brindlet::Responders
