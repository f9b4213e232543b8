#pragma once

#include "app/FileOps/FileWorker.h"
#include "app/FileOps/FolderAccess.h"
#include "app/Files/FilesChangeHistory.h"
#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"
#include "core/Files/FilesView.h"
#include "core/Storage/UsageLog.h"
#include "platform/Apps/DesktopEntry.h"
#include "platform/Files/FileIdentity.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QMenu;
class QWidget;

namespace brindlet {

class ClipboardWriter;
class Clock;
class FilesColumnSurface;
class FilesListing;
class SettingsStore;
struct OpenPanel;

// What the user does to the files column's items: the file operations (open, new folder, rename,
// the Trash, compress, transfers, the clipboard, the reveal and the preview) with their undo and
// redo, the keys the column claims, the validation of its commands, and its context, Open With,
// View and Sort menus. The column is asked for its folder and selection, and for the navigation
// and view settings the keys and menus change. Main thread only.
class FilesActions : public QObject {
    Q_OBJECT

public:
    // The settings and the folder leases are the listing's.
    struct Services {
        Clock* clock = nullptr;
        FileWorker* worker = nullptr;
        std::function<void(const QString& event, const UsageLog::Fields&)> usage;
        std::function<std::optional<QString>(const OpenPanel&)> chooseFolder;
        // Opens the URLs with the application (a desktop entry's path), or each with its default one.
        std::function<void(const QList<QUrl>&, const QString& application)> open;
        // The applications that open a file, its default first.
        std::function<QList<DesktopEntry>(const QString& path)> applicationsFor;
        // Shows the items in the file manager.
        std::function<void(const QList<QUrl>&)> reveal;
        // File paths written for other applications, and read back for Paste.
        ClipboardWriter* clipboard = nullptr;
        // The panel stays open while the preview shows. Not a signal: the shared preview can outlive
        // the column, and its close must still reach the panel.
        std::function<void(bool shown)> previewShown;
        // Shows the items in another previewer; the shared preview window when empty.
        std::function<void(const QStringList& paths)> preview;
    };

    // What the actions ask of their column.
    class Column {
    public:
        virtual ~Column() = default;
        // The folder shown and its name; none while it is missing.
        virtual std::optional<QString> shownFolder() const = 0;
        virtual QString shownFolderName() const = 0;
        // The selected items among those shown.
        virtual QList<FileItem> selectedItems() const = 0;
        // Selects the paths, now or once they are listed.
        virtual void select(const QSet<QString>& paths) = 0;
        virtual bool searching() const = 0;
        virtual FilesView shownView() const = 0;
        // Where statuses and the rename editor show; none before the column has its views.
        virtual FilesColumnSurface* surface() const = 0;
        // The column's widget, where the preview grows from; none without one.
        virtual QWidget* columnWidget() const = 0;
        // The navigation and view settings the keys and menus change.
        virtual void openFolder(const QString& folder) = 0;
        virtual void goUp() = 0;
        virtual void enterSearch() = 0;
        virtual void exitSearch() = 0;
        virtual void setViewMode(FilesViewMode mode) = 0;
        virtual void changeIconSize(int steps) = 0;
        virtual void sort(FileSortKey key) = 0;
        virtual void changeView(const std::function<void(FilesView&)>& change) = 0;
    };

    using Operation = std::function<QFuture<FileWorker::Result>(FileWorker&)>;
    using Leases = QList<std::shared_ptr<FolderLease>>;
    // The folder leases an operation holds while it runs: those of the folders, every one without.
    Leases lease(const std::optional<QStringList>& folders) const;
    // The menu commands the item views ask about.
    enum class Command { none, undo, redo, copy, paste, other };

    static constexpr double statusDelay = 0.3;
    static constexpr qsizetype openWithLimit = 20;

    FilesActions(Services services, Column& column, FilesListing& listing, FilesChangeHistory& history,
                 QObject* parent = nullptr);

    void setServices(Services services) { m_services = std::move(services); }

    // File operations. `run` records the operation for undo, shows its status after a moment and
    // its errors, and reads the folder again.
    void run(const QString& title, const std::optional<QString>& status, Operation operation,
             std::function<void(const FileWorker::Result&)> done = {}, const Leases& retaining = {});
    void open(const QList<FileItem>& items);
    void openInOtherApp(const QList<QUrl>& urls, const QString& application = {});
    // Asks for a desktop entry to open the items with.
    void chooseApplication(const QList<QUrl>& urls);
    // The applications that open every one of the files, in the first one's order.
    QList<DesktopEntry> applications(const QList<QUrl>& urls) const;
    void showInFileManager(const QStringList& paths);
    void newFolder();
    // When the rename editor ends. An item that another program renamed meanwhile is renamed where it
    // is now.
    void rename(const QString& path, const QString& typed, bool byReturn);
    // Ends once the last committed name is on disk or refused.
    QFuture<void> renamed() const { return m_renamed; }
    void moveToTrash(const QList<FileItem>& items);
    void compress(const QList<FileItem>& items);
    void transfer(const QStringList& paths, const QString& folder, TransferKind kind,
                  const Leases& retaining = {});
    void copyToPasteboard(const QList<FileItem>& items);
    void pasteFiles();
    // Shows the selection in the preview window, or hides the preview.
    void toggleQuickPreview();
    // Operations under way; undo and redo wait for them.
    int busyCount() const { return m_busyCount; }

    // Undo and redo, run back through the worker.
    void undo();
    void redo();
    void revert(const FilesChangeHistory::Record& record,
                std::function<void(const FilesChangeHistory::Record&)> then);

    // Keys, menu validation and menus.
    bool handleKey(const QKeyEvent& event);
    // Whether the column uses the key; nothing is done yet.
    bool claimsKey(const QKeyEvent& event) const;
    bool validate(Command command) const;
    std::unique_ptr<QMenu> contextMenu(const QList<FileItem>& items);
    // The context menu of the item views: the selection, or the folder for the background.
    std::unique_ptr<QMenu> contextMenu(bool background) {
        return contextMenu(background ? QList<FileItem>{} : m_column.selectedItems());
    }
    std::unique_ptr<QMenu> openWithMenu(const QList<QUrl>& urls);
    std::unique_ptr<QMenu> viewMenu();
    std::unique_ptr<QMenu> sortMenu();

private:
    void usage(const QString& event, const UsageLog::Fields& fields = {}) const;
    // `listed` is the item as the listing found it: then it is followed from there, with nothing to
    // read first that another program could overtake.
    void showEditor(const QString& path, const std::optional<QString>& name,
                    const std::optional<FileItem>& listed = std::nullopt);
    QFuture<void> renameAt(const QString& path, const QString& newName, bool byReturn);
    void beginRenameOfSelection();
    std::function<bool()> keyAction(const QKeyEvent& event) const;
    QString countedStatus(const QList<FileItem>& items, const QString& one, const QString& several) const;

    Services m_services;
    Column& m_column;
    FilesListing& m_listing;
    FilesChangeHistory& m_history;
    int m_busyCount = 0;
    // The item of the open rename editor, known by its identity once read.
    struct Renaming {
        QString path;
        std::optional<FileIdentity> identity;
    };
    std::optional<Renaming> m_renaming;
    QFuture<void> m_renamed;
};

} // namespace brindlet
