#pragma once

#include "app/FileOps/FileWorker.h"
#include "app/Notes/NoteFile.h"
#include "app/Notes/NoteIndexer.h"
#include "app/Notes/NoteRecoveryStore.h"
#include "core/Files/FolderLocation.h"
#include "core/Notes/NoteFavorites.h"
#include "core/Notes/NoteSummary.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class FileSystem;
class FolderAccess;
class FolderEvents;
class FolderLease;
class FolderWatcher;
class NoteLanguages;
class SettingsStore;
class TemporaryFolder;
class Trash;

// The notes folder the notes column shows: which folder the settings want, its listing, its
// favourites and the order the column draws them in, and the changes of note files and favourites
// the column and open notes ask for. Main thread only; file work runs elsewhere and every step that
// resumes after a wait first checks that no newer load took over.
class NotesLibrary : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        QString dataFolder;
        FolderEvents& events;
        std::shared_ptr<FileSystem> files;
        std::shared_ptr<Trash> trash;
        std::shared_ptr<const TemporaryFolder> temporary;
        std::shared_ptr<const NoteLanguages> languages;
        NoteIndexer::Reader reader = {}; // NoteFile::read unless a test counts or fails reads
    };
    struct WantedFolder {
        QString id; // "notes", or a folder tab's id
        FolderLocation location;
    };
    struct Ordered {
        QList<NoteSummary> favorites;
        QList<NoteSummary> others;
    };
    struct Renamed {
        QString name;
        FileWorker::Result result;
    };
    using Creation = std::expected<NoteFile::Created, NoteFileError>;

    static inline const QString standardFolderName = QStringLiteral("Notes");
    static inline const QString mainFolderID = QStringLiteral("notes");

    explicit NotesLibrary(Services services, QObject* parent = nullptr);
    ~NotesLibrary() override;

    NoteRecoveryStore& recovery() { return *m_recovery; }
    FileWorker& worker() { return *m_worker; }
    const std::optional<QString>& folder() const { return m_folder; }
    bool isMissing() const { return m_isMissing; }
    const QList<NoteSummary>& notes() const { return m_notes; }
    const NoteFavorites& favorites() const { return m_favorites; }
    bool isLoaded() const { return m_isLoaded; }
    int listingsBegun() const { return m_listingsBegun; }
    int listingShown() const { return m_listingShown; }
    const QString& shownFolderID() const { return m_shownFolderID; }
    int generation() const { return m_generation; }

    WantedFolder wantedFolder() const;
    bool needsLoading() const;
    QString missingPath() const;

    QFuture<void> load();
    // Ends once the first folder shown in this run was tidied of what a crash left there (or none
    // could be shown).
    QFuture<void> firstTidied() const;
    QFuture<void> reload();
    QFuture<void> reload(int generation);
    // Coalesced: calls during a pass cause one more pass.
    void refresh();

    std::optional<NoteSummary> note(const QString& name) const;
    // Whether the file is directly in the shown folder and there.
    QFuture<bool> holds(const QString& path);
    const Ordered& ordered();
    QList<std::shared_ptr<FolderLease>> leases(const QStringList& paths) const;

    QFuture<FileWorker::Result> trash(const QStringList& names);
    // `moved` learns the new path before the folder is listed again.
    QFuture<Renamed> rename(const QString& name, const QString& wanted,
                            std::function<void(const QString&)> moved = {});
    QFuture<QString> freeName(const QString& wanted, const std::optional<QString>& own = std::nullopt);
    QFuture<Creation> createFile(const QString& text, const QDateTime& created,
                                 const std::optional<QString>& folder = std::nullopt);
    void saveFavorites(const NoteFavorites& favorites);
    // A note this program just moved from one name to another in the folder is listed under its
    // new name at once, till the next listing: its mark moves with it in one step, so that the
    // list never shows it a moment without its star.
    void followMove(const QString& from, const QString& to);
    void toggleFavorite(const QString& name);
    void orderFavorites(const QStringList& names);
    // Ends when every favourites write asked for so far is on disk; for one waiter.
    QFuture<void> favoritesWritten();

    static QString unavailableText();

signals:
    // Every change of the folder, its listing or its favourites.
    void changed();

private:
    void setNotes(QList<NoteSummary> notes);
    void setFavorites(NoteFavorites favorites);
    void resolved(int generation, const WantedFolder& wanted, std::optional<QString> path,
                  std::shared_ptr<QPromise<void>> promise);
    void showFolder(int generation, const QString& path, std::shared_ptr<QPromise<void>> promise);
    void applyListing(int generation, int number, int revision, int writesDone,
                      const std::expected<NoteIndexer::Listing, QString>& listing, const QString& path,
                      std::shared_ptr<QPromise<void>> promise);
    void keep(const FolderReference& renewed, const QString& id);
    void becomeMissing();
    void tidiedFirst();
    QFuture<void> createSampleIfNeeded(const QString& folder);
    QFuture<bool> rewriteSampleIfNeeded(const QString& folder);
    QString sampleMark() const;

    SettingsStore& m_settings;
    QString m_dataFolder;
    FolderEvents& m_events;
    std::shared_ptr<Trash> m_trash;
    std::shared_ptr<const NoteLanguages> m_languages;
    std::unique_ptr<NoteRecoveryStore> m_recovery;
    std::unique_ptr<FolderAccess> m_access;
    std::unique_ptr<NoteIndexer> m_indexer;
    std::unique_ptr<FileWorker> m_worker;
    std::unique_ptr<FolderWatcher> m_watcher;
    std::unique_ptr<SerialWorker> m_favoritesWriter;
    QDateTime m_started;
    // Folders looked through for what a crash left, once a run.
    QSet<QString> m_tidied;
    std::shared_ptr<QPromise<void>> m_firstTidy;
    bool m_refreshInFlight = false;
    bool m_refreshPending = false;
    int m_generation = 0;
    std::optional<QString> m_folder;
    bool m_isMissing = false;
    QList<NoteSummary> m_notes;
    NoteFavorites m_favorites;
    std::optional<Ordered> m_orderedCache;
    int m_favoritesRevision = 0;
    int m_favoriteWritesPending = 0;
    int m_favoriteWritesDone = 0;
    bool m_isLoaded = false;
    int m_listingsBegun = 0;
    int m_listingShown = 0;
    QString m_shownFolderID = mainFolderID;
    std::optional<QString> m_shownLocationID;
    bool m_lookedUpAgain = false;
    bool m_takesNextFavorites = false;
};

} // namespace brindlet
