#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

namespace brindlet {

// The object the editor page reaches as "bridge" over the web channel.
class EditorBridge final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Keeps a call's arguments until the page takes them; answers the key the page asks with.
    int hold(QJsonObject arguments) {
        m_held.insert(++m_lastHeld, std::move(arguments));
        return m_lastHeld;
    }
    void dropHeld() { m_held.clear(); }

public slots:
    // A message of the page.
    void post(const QJsonValue& message) { emit posted(message); }
    // The page's answer to call `id`; `ok` false when the call threw.
    void answer(int id, bool ok, const QJsonValue& value) { emit answered(id, ok, value); }
    // The arguments held under `key`, once.
    QJsonObject take(int key) { return m_held.take(key); }

signals:
    void posted(const QJsonValue& message);
    void answered(int id, bool ok, const QJsonValue& value);

private:
    QHash<int, QJsonObject> m_held;
    int m_lastHeld = 0;
};

} // namespace brindlet
