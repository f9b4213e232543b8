#pragma once

#include "app/Clipboard/ClipboardIntake.h"
#include "app/Clipboard/ClipboardMonitor.h"
#include "app/Clipboard/ClipboardPictures.h"
#include "app/Clipboard/ClipboardStore.h"
#include "app/System/SaveError.h"
#include "core/Clipboard/ClipHistory.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Clipboard/ColorFormat.h"
#include "core/Settings/SettingsObservation.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace brindlet {

class AppLanguage;
class AppShell;
class ApplicationIndex;
class Clock;
class FrontApplication;
class Pasteboard;
class ServiceTrace;
class SettingsStore;

// The clipboard history as the rest of the application sees it, on the main thread: it owns the
// store (the history and its file), the intake (what is copied) and the pictures, starts them,
// puts clips back onto the clipboard and carries out the operations on single clips.
class ClipboardService : public QObject {
    Q_OBJECT

public:
    using PictureSize = ClipboardPictures::Size;
    using RetryDelays = ClipboardStore::RetryDelays;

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

    // Seconds.
    static constexpr double saveDelay = ClipboardStore::saveDelay;
    static constexpr double concealedLifetime = ClipboardIntake::concealedLifetime;
    static constexpr qint64 pendingLimit = ClipboardStore::pendingLimit;

    ClipboardService(const Services& services, std::unique_ptr<ClipStore> store,
                     RetryDelays delays = {15, 300});
    ~ClipboardService() override;

    ClipboardMonitor& monitor() { return m_intake.monitor(); }
    const ClipHistory& history() const { return m_store.history(); }
    // For the column's own list changes; call scheduleSave() and notify() after.
    ClipHistory& history() { return m_store.history(); }

    void start();
    bool isLoaded() const { return m_store.isLoaded(); }
    // The clock of the clips' dates, and its date and time now.
    Clock& clock() const { return m_clock; }
    QDateTime now() const;
    bool isPaused() const { return m_paused; }
    // Whether copies of other applications can be kept here at all.
    bool canWatch() const { return m_intake.monitor().canWatch(); }
    // Loaded, watching, not paused and with room for clips.
    bool isKeeping() const;
    std::optional<QString> saveProblem() const { return m_store.saveProblem(); }
    bool keptInMemoryOnly() const { return m_store.keptInMemoryOnly(); }
    // Where the stored history went when it could not be read at start, until the user has seen it.
    const std::optional<ClipStore::SetAside>& setAside() const { return m_store.setAside(); }
    void forgetSetAside() { m_store.forgetSetAside(); }

    void setPaused(bool paused);
    void clearHistory();
    void notify() { m_store.notify(); }
    void discard(const QList<Clip>& clips) { m_store.discard(clips); }
    void scheduleSave() { m_store.scheduleSave(); }
    // Saves now, after any save before it. Succeeds too when the store cannot write (then the
    // history is kept in memory only) and when there is nothing loaded to save.
    QFuture<SaveResult> persist() { return m_store.persist(); }

    // Puts the clip back onto the clipboard; false when there is no such clip or its picture is gone.
    QFuture<bool> putBack(const QString& id, bool plain = false,
                          std::optional<ColorFormat> colorFormat = std::nullopt);
    // The bytes of the clip's attachment of that role, wherever they are now.
    QFuture<std::optional<QByteArray>> data(const Clip& clip, const QString& role) {
        return m_store.data(clip, role);
    }

    void setFavorite(const QString& id, bool favorite);
    std::optional<Clip> takeOut(const QString& id);
    // Puts back a clip taken out before.
    void restore(const Clip& clip);
    void remove(const QString& id) { m_store.remove(id); }
    QFuture<void> edit(const QString& id, const QString& text);
    void addFavorite(const QString& text, const std::optional<QString>& name, const QString& listID);

    std::optional<QImage> cachedImage(const Clip& clip, PictureSize size) const {
        return m_pictures.cachedImage(clip, size);
    }
    QFuture<std::optional<QImage>> image(const Clip& clip, PictureSize size) {
        return m_pictures.image(clip, size);
    }
    // Decoded no larger than maxPixels on its longest side, turned upright.
    static std::optional<QImage> preview(const QByteArray& bytes, int maxPixels) {
        return ClipboardPictures::preview(bytes, maxPixels);
    }

    void emptyCaches() { m_pictures.emptyCaches(); }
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
    void loaded();
    void addSampleFavoriteIfNeeded();
    void translateSampleFavoriteIfNeeded();
    void usage(const QString& event, const QMap<QString, QString>& fields = {});

    ServiceTrace& m_trace;
    SettingsStore& m_settings;
    Clock& m_clock;
    AppShell* m_shell;
    bool m_firstStartSample;
    std::shared_ptr<const AppLanguage> m_language;
    ClipboardStore m_store;
    ClipboardPictures m_pictures;
    ClipboardIntake m_intake;
    bool m_paused = false;
    std::vector<SettingsObservation> m_observations;
};

} // namespace brindlet
