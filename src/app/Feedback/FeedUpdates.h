#pragma once

#include "app/Feedback/UpdateDriver.h"
#include "app/Feedback/UpdatePreferencesFile.h"
#include "core/Release/AppcastItem.h"
#include "core/Timers/TimerHandle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brindlet {

class Clock;
class Dialogs;
class FrontHandOff;
class SecureDownload;
class UpdateInstaller;
struct Alert;

// The driver of a copy that reads its own release feed: it checks a minute after start, then
// daily, and when asked; it tells the user about a newer build of the channels it follows.
// A self-contained copy also installs it (signed, then swapped in) and restarts.
class FeedUpdates : public QObject, public UpdateDriver {
    Q_OBJECT

public:
    struct Setup {
        QUrl feedURL;
        QString publicKey;
        // This copy's version (shown) and build (compared).
        QString version;
        QString build;
        // Where "updates.json" lives.
        QString preferencesFolder;
        // The prefix of a self-contained copy; nothing for a package's copy.
        std::optional<QString> selfContainedPrefix;
        Clock& clock;
        Dialogs& dialogs;
        FrontHandOff& handOff;
        // Starts the installed program as the new copy and quits this one.
        std::function<void(const QString& program)> relaunch;
    };

    static constexpr double firstCheckDelay = 60;
    static constexpr double checkInterval = 24 * 60 * 60;
    static constexpr qint64 maximumFeed = 4 * 1024 * 1024;

    // The driver for this process, from the application's services and the build's source.
    static std::unique_ptr<UpdateDriver> make(const AppContext& context, const UpdateSource& source);
    // The newest item newer than `build` on the default channel, or also on the test channel.
    static std::optional<AppcastItem> offer(const QList<AppcastItem>& items, const QString& build,
                                            bool testChannel);
    // What the General pane says about installing.
    static QString installNote(bool selfContained);

    explicit FeedUpdates(Setup setup);
    ~FeedUpdates() override;

    void start(bool testChannel) override;
    bool canCheckForUpdates() const override;
    void checkForUpdates() override;
    bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool on) override;
    void setTestChannel(bool testChannel) override;

    bool testChannel() const { return m_testChannel; }
    bool isSelfContained() const { return bool(m_installer); }

signals:
    // A check has ended, whatever it found.
    void checkFinished();
    // An installation has ended; the copy relaunches after a success.
    void installFinished(bool installed);

private:
    void check(bool byHand);
    void checked(const std::expected<QByteArray, QString>& feed, bool byHand);
    void announce(const AppcastItem& item);
    void install(const AppcastItem& item);
    void tell(const QString& message, const QString& details);
    void scheduleChecks();

    Setup m_setup;
    UpdatePreferencesFile m_preferences;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<UpdateInstaller> m_installer;
    std::unique_ptr<SecureDownload> m_download;
    bool m_started = false;
    bool m_testChannel = false;
    bool m_byHand = false;
    std::optional<QString> m_announced;
    TimerHandle m_firstCheck;
    TimerHandle m_dailyCheck;
};

} // namespace brindlet
