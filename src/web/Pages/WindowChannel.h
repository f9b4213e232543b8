#pragma once

#include <QJsonValue>
#include <QObject>
#include <functional>

namespace brindlet {

// What a page's script may reach of the application: this one call and nothing else. One per web
// view, published on its web channel. Numbers arrive as JSON values, so a missing or non-finite one
// (sent as null) reads as not a number.
class WindowChannel final : public QObject {
    Q_OBJECT

public:
    using Receiver = std::function<void(const QString& kind, double a, double b)>;

    WindowChannel(Receiver receive, QObject* parent);

    Q_INVOKABLE void send(const QString& kind, const QJsonValue& a, const QJsonValue& b);

protected:
    // A page may ask the channel to delete the object; it stays until its owner goes.
    bool event(QEvent* event) override;

private:
    Receiver m_receive;
};

} // namespace brindlet
