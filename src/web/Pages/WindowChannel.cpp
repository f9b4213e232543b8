/*
 * Hands the messages of a page's script to one callback, turning any argument that is not a JSON
 * number into NaN.
 */
#include "web/Pages/WindowChannel.h"

#include <QEvent>
#include <limits>

namespace brindlet {

namespace {

double number(const QJsonValue& value) {
    return value.isDouble() ? value.toDouble() : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

WindowChannel::WindowChannel(Receiver receive, QObject* parent)
    : QObject(parent), m_receive(std::move(receive)) {}

void WindowChannel::send(const QString& kind, const QJsonValue& a, const QJsonValue& b) {
    m_receive(kind, number(a), number(b));
}

bool WindowChannel::event(QEvent* event) {
    // Swallowed here because QObject::event would delete the object; a direct delete by the parent
    // sends no such event.
    if (event->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(event);
}

} // namespace brindlet
