#pragma once

#include "core/Pages/SavedSignIn.h"
#include "core/Pages/SignInArea.h"
#include "core/Timers/TimerHandle.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <map>
#include <optional>

namespace brindlet {

class Clock;
class KeychainSignIns;
class PageView;

// Answers web servers' sign-in requests in page views: with the sign-in known in this run, else
// one remembered in the keyring, else through a form over the page. A typed sign-in reaches the
// keyring only after it worked, and only when the user asked. Main thread only.
class ServerSignIns : public QObject {
    Q_OBJECT

public:
    // How long a challenge waits for the keyring before the form asks.
    static constexpr double readWait = 2.0;
    // A typed sign-in not refused within this long after it answered counts as working.
    static constexpr double keepDelay = 3.0;
    static constexpr double flushWait = 1.0;

    struct Challenge {
        QUrl address; // of the request that was refused
        QString realm;
        bool proxy = false;
    };
    struct Answer {
        enum class Kind { defaultHandling, withoutSignIn, signIn };
        Kind kind = Kind::defaultHandling;
        std::optional<SavedSignIn> signIn;
    };

    // Without a keeper nothing is read from or written to the keyring and the form offers no
    // Remember.
    ServerSignIns(Clock& clock, KeychainSignIns* keeper, QObject* parent = nullptr);
    ~ServerSignIns() override;

    KeychainSignIns* keeper() const { return m_keeper; }

    // Waits at most readWait (on the clock or in real time), in a local event loop, for a keyring read.
    Answer answer(const Challenge& challenge, PageView& view);
    // Follows the view's loads, for as long as both live.
    void follow(PageView& view);
    void navigationStarted(PageView& view);
    void arrived(PageView& view);
    void navigationFailed(PageView& view);
    static void removeForm(PageView& view);

    // The sign-ins of a store (none: a store without an identifier), of one registrable domain
    // when one is given.
    void forget(const std::optional<QUuid>& store, const std::optional<QString>& domain = std::nullopt);
    void forgetAll();
    // Hands the used sign-ins still waiting to the keyring; finishes when it has written them, or
    // after flushWait at the latest.
    QFuture<void> flush();

    // The same address but for fragment, user and password.
    static bool samePage(const QUrl& first, const QUrl& second);

private:
    struct Known {
        SavedSignIn signIn;
        quint64 credential = 0; // identifies this entry's sign-in object
        bool used = false;
        bool proven = false;
        bool saved = false;
    };
    using Test = std::function<bool(const SignInArea&)>;

    QFuture<std::optional<SavedSignIn>> saved(const SignInArea& area);
    void enterRemembered(const SignInArea& area, const SavedSignIn& signIn);
    void keepSoon(const SignInArea& area);
    void keep(const SignInArea& area);
    void forgetMatching(const Test& test);
    void forgetSaved(const Test& test);
    void ask(const SignInArea& area, const QUrl& address, PageView& view, const std::optional<Known>& refused,
             bool failed, bool encrypted);

    Clock& m_clock;
    KeychainSignIns* m_keeper;
    QHash<SignInArea, Known> m_known;
    QHash<SignInArea, SavedSignIn> m_toKeep;
    struct Lookup {
        QFuture<std::optional<SavedSignIn>> future;
        qint64 forgets = 0;
    };
    QHash<SignInArea, Lookup> m_lookups;
    qint64 m_forgets = 0;
    quint64 m_nextCredential = 1;
    quint64 m_nextTimer = 1;
    std::map<quint64, TimerHandle> m_timers;
};

} // namespace brindlet
