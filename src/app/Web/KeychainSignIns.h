#pragma once

#include "core/Pages/SavedSignIn.h"
#include "core/Pages/SignInArea.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class SecretStore;

// Web-server sign-ins remembered in the keyring: one item per sign-in area under one service,
// its account the area's key text. The keyring cannot list a service, so one more item (account
// "index") lists the accounts. Operations run one at a time in the order they were asked for.
class KeychainSignIns : public QObject {
    Q_OBJECT

public:
    static inline const QString indexAccount = QStringLiteral("index");

    KeychainSignIns(SecretStore& store, QString service, QObject* parent = nullptr);

    const QString& service() const { return m_service; }

    QFuture<std::optional<SavedSignIn>> signIn(const SignInArea& area);
    // Whether the sign-in was stored; a new item is labelled after the area's site.
    QFuture<bool> keep(const SavedSignIn& signIn, const SignInArea& area);
    // Removes the sign-ins of the areas the test picks, and every item whose account names no area.
    QFuture<void> forget(std::function<bool(const SignInArea&)> test);
    // Finishes once everything asked for so far has run.
    QFuture<void> settled();

private:
    // A step runs its keyring calls and calls `done` when it has finished.
    using Step = std::function<void(std::function<void()> done)>;
    void enqueue(Step step);
    void runNext();
    void readIndex(std::function<void(std::optional<QStringList>)> then);
    void writeIndex(const QStringList& accounts, std::function<void()> then);
    void removeEach(std::shared_ptr<QStringList> pending, std::shared_ptr<QStringList> kept,
                    std::function<bool(const SignInArea&)> test, std::function<void()> done);

    SecretStore& m_store;
    const QString m_service;
    std::deque<Step> m_steps;
    bool m_running = false;
};

} // namespace brindlet
