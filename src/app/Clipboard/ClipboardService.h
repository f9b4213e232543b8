#pragma once

#include "app/Clipboard/ClipboardMonitor.h"
#include "app/System/SaveError.h"
#include "core/Clipboard/ClipHistory.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Clipboard/ColorFormat.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Timers/TimerHandle.h"

#include <QCache>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <map>
#include <memory>
#include <optional>

namespace brindlet {

class AppLanguage;
class AppShell;
class ApplicationIndex;
class Clock;
class FrontApplication;
class Pasteboard;
class ServiceTrace;
class SettingsStore;

// The owner of the clipboard history while the application runs, on the main thread: it loads the
// history, turns the monitor's captures into clips, lets concealed clips go after a while, saves
// shortly after each change, puts clips back onto the clipboard and keeps their pictures.
class ClipboardService : public QObject {
    Q_OBJECT

public:
    enum class PictureSize { full, row };

    struct Services {
        ServiceTrace& trace;
        SettingsStore& settings;
        Clock& clock;
        Pasteboard& pasteboard;
        FrontApplication* front = nullptr;
        AppShell* shell = nullptr;                    // the usage log; none in tests
        std::shared_ptr<const ApplicationIndex> apps; // names the source of a copy
        // Whether the sample favourite is made at the first start.
        bool firstStartSample = true;
        // The languages the sample favourite may be written in; none leaves it as written.
        std::shared_ptr<const AppLanguage> language = nullptr;
    };
    // Seconds before the first retry of a failed save, and the longest wait between retries.
    struct RetryDelays {
        double first;
        double longest;
    };

    // Seconds.
    static constexpr double saveDelay = 0.3;
    static constexpr double concealedLifetime = 90;
    // Attachment bytes that may wait in memory while saving fails.
    static constexpr qint64 pendingLimit = 64LL * 1024 * 1024;
    static constexpr qint64 fullCacheCost = 96LL * 1024 * 1024;
    static constexpr qint64 rowCacheCost = 8LL * 1024 * 1024;

    ClipboardService(const Services& services, std::unique_ptr<ClipStore> store,
                     RetryDelays delays = {15, 300});
    ~ClipboardService() override;

    ClipboardMonitor& monitor() { return m_monitor; }
    const ClipHistory& history() const { return m_history; }
    // For the column's own list changes; call scheduleSave() and notify() after.
    ClipHistory& history() { return m_history; }

    void start();
    bool isLoaded() const { return m_loaded; }
    // The clock of the clips' dates, and its date and time now.
    Clock& clock() const { return m_clock; }
    QDateTime now() const;
    bool isPaused() const { return m_paused; }
    // Whether copies of other applications can be kept here at all.
    bool canWatch() const { return m_monitor.canWatch(); }
    // Loaded, watching, not paused and with room for clips.
    bool isKeeping() const;
    std::optional<QString> saveProblem() const { return m_saveProblem; }
    bool keptInMemoryOnly() const { return m_keptInMemoryOnly; }
    // Where the stored history went when it could not be read at start, until the user has seen it.
    const std::optional<ClipStore::SetAside>& setAside() const { return m_setAside; }
    void forgetSetAside();

    void setPaused(bool paused);
    void clearHistory();
    void notify();
    void discard(const QList<Clip>& clips);
    void scheduleSave();
    // Saves now, after any save before it. Succeeds too when the store cannot write (then the
    // history is kept in memory only) and when there is nothing loaded to save.
    QFuture<SaveResult> persist();

    // Puts the clip back onto the clipboard; false when there is no such clip or its picture is gone.
    QFuture<bool> putBack(const QString& id, bool plain = false,
                          std::optional<ColorFormat> colorFormat = std::nullopt);
    // The bytes of the clip's attachment of that role, wherever they are now.
    QFuture<std::optional<QByteArray>> data(const Clip& clip, const QString& role);

    void setFavorite(const QString& id, bool favorite);
    std::optional<Clip> takeOut(const QString& id);
    // Puts back a clip taken out before.
    void restore(const Clip& clip);
    void remove(const QString& id);
    QFuture<void> edit(const QString& id, const QString& text);
    void addFavorite(const QString& text, const std::optional<QString>& name, const QString& listID);

    std::optional<QImage> cachedImage(const Clip& clip, PictureSize size) const;
    QFuture<std::optional<QImage>> image(const Clip& clip, PictureSize size);
    // Decoded no larger than maxPixels on its longest side, turned upright.
    static std::optional<QImage> preview(const QByteArray& bytes, int maxPixels);

    void emptyCaches();
    // Lets go of what the column keeps for undoing deletes.
    void forgetDeleted();

    // The text of the sample favourite with the history window's current shortcut.
    static QString sampleFavoriteText();
    struct SampleVersion {
        QString name;
        QString text;
        friend bool operator==(const SampleVersion&, const SampleVersion&) = default;
    };
    // The names and texts a sample favourite may hold: one per language the application has, and
    // the English one spelt "favourites".
    static QList<SampleVersion> sampleFavoriteVersions(const AppLanguage& language);

signals:
    // The history or the service's state changed.
    void changed();
    // The history was emptied by clearing or by a limit of 0.
    void historyEmptied();

private:
    void applyLimits();
    void receive(const ClipboardMonitor::Outcome& outcome);
    void add(const ClipCapture& capture);
    void forgetConcealed(const QString& id);
    void addSampleFavoriteIfNeeded();
    void translateSampleFavoriteIfNeeded();
    void removeOrphans(const QDateTime& cutOff);
    void runSave(const std::shared_ptr<QPromise<SaveResult>>& promise);
    void scheduleRetry();
    qint64 pendingBytes() const;
    QCache<QString, QImage>& cache(PictureSize size) {
        return size == PictureSize::full ? m_images : m_rowImages;
    }
    std::optional<QString> sourceName(const ClipCapture& capture) const;
    void usage(const QString& event, const QMap<QString, QString>& fields = {});

    ServiceTrace& m_trace;
    SettingsStore& m_settings;
    Clock& m_clock;
    FrontApplication* m_front;
    AppShell* m_shell;
    std::shared_ptr<const ApplicationIndex> m_apps;
    bool m_firstStartSample;
    std::shared_ptr<const AppLanguage> m_language;
    std::shared_ptr<ClipStore> m_store;
    ClipboardMonitor m_monitor;
    ClipHistory m_history;
    bool m_loaded = false;
    bool m_paused = false;
    RetryDelays m_delays;
    double m_retryDelay;
    TimerHandle m_retry;
    bool m_retryWaiting = false;
    bool m_keptInMemoryOnly = false;
    std::optional<QString> m_saveProblem;
    std::optional<ClipStore::SetAside> m_setAside;
    QList<ClipCapture> m_capturedBeforeLoad;
    QHash<QString, QMap<QString, QByteArray>> m_memoryAttachments;
    bool m_saveScheduled = false;
    TimerHandle m_saveTimer;
    QMap<QString, QByteArray> m_pendingAttachments;
    QSet<QString> m_pendingRemovals;
    QFuture<SaveResult> m_persistenceChain;
    std::vector<SettingsObservation> m_observations;
    std::map<quint64, TimerHandle> m_concealTimers;
    quint64 m_nextConcealTimer = 0;
    QCache<QString, QImage> m_images;
    QCache<QString, QImage> m_rowImages;
};

} // namespace brindlet
