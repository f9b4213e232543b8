/*
 * Finds the widget an editing command is meant for by walking up from the focused one and looking
 * up slots by name; validate() and send() both rely on target(), so they agree on the receiver.
 */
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
    // A window remembers its focus widget even while inactive, which lets commands reach windows
    // of an inactive application.
    QWidget* focus = window->window()->focusWidget();
    return focus ? focus : window;
}

QWidget* target(QWidget* start, const char* slot) {
    const QByteArray signature = QMetaObject::normalizedSignature(QByteArray(slot) + "()");
    // The walk does not stop at a window's edge: a dialog's parent is searched too.
    for (QWidget* widget = start; widget; widget = widget->parentWidget()) {
        if (widget->metaObject()->indexOfMethod(signature.constData()) >= 0)
            return widget;
    }
    return nullptr;
}

bool validate(QWidget* start, const char* slot) {
    QWidget* widget = target(start, slot);
    if (!widget)
        return false;
    if (widget->metaObject()->indexOfMethod("validateCommand(QByteArray)") < 0)
        return true;
    // Stays false if the call fails, so the command is then refused.
    bool valid = false;
    QMetaObject::invokeMethod(widget, "validateCommand", Qt::DirectConnection, Q_RETURN_ARG(bool, valid),
                              Q_ARG(QByteArray, QByteArray(slot)));
    return valid;
}

bool send(QWidget* start, const char* slot) {
    QWidget* widget = target(start, slot);
    return widget && QMetaObject::invokeMethod(widget, slot, Qt::DirectConnection);
}

} // namespace brindlet::Responders
