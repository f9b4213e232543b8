#pragma once

#include <QJsonValue>
#include <QObject>

namespace brindlet {

// The object the editor page reaches as "bridge" over the web channel.
class EditorBridge final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // A message of the page.
    void post(const QJsonValue& message) { emit posted(message); }
    // The page's answer to call `id`; `ok` false when the call threw.
    void answer(int id, bool ok, const QJsonValue& value) { emit answered(id, ok, value); }

signals:
    void posted(const QJsonValue& message);
    void answered(int id, bool ok, const QJsonValue& value);
};

} // namespace brindlet
