#pragma once

#include "app/Columns/DraggingInfo.h"
#include "app/FileOps/FileWorker.h"
#include "app/Files/FileDownloader.h"
#include "core/Files/DropRules.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Files/VolumeFacts.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace brindlet {

class Clock;
class FilesChangeHistory;

// The files column's drops: what letting go would do while a drag hovers, taking the drop (files,
// links and pictures), and the spring-loaded moves a drag makes through the column, taken back when
// the drag ends elsewhere. Drags are numbered, so the moves of one go back together. The column is
// asked for its folders and runs the file operations; hover labels and usage are reported by
// signals. Main thread only.
class FilesDropHandler : public QObject {
    Q_OBJECT

public:
    struct Services {
        Clock* clock = nullptr;
        // The volume a path lies on; none known without it.
        std::shared_ptr<const VolumeFacts> volumes;
        std::function<QFuture<FileDownloader::Result>(const QUrl& url, const QString& folder)> download;
    };

    using Operation = std::function<QFuture<FileWorker::Result>(FileWorker&)>;

    // Where the column is: the tab shown and the path shown in each tab.
    struct Place {
        QString tab;
        QHash<QString, QList<QString>> paths;
        bool operator==(const Place&) const = default;
    };

    // What the drops ask of their column.
    class Column {
    public:
        virtual ~Column() = default;
        // The folder shown and its name; none while it is missing.
        virtual std::optional<QString> shownFolder() const = 0;
        virtual QString shownFolderName() const = 0;
        // Whether the folder lies inside the tab shown.
        virtual bool inShownTab(const QString& folder) const = 0;
        // A tab's folder, none until it is resolved, which this starts.
        virtual std::optional<QString> folderOfTab(const QString& tab) = 0;
        virtual bool resolvingTab(const QString& tab) const = 0;
        // A tab's title; none when there is no such tab.
        virtual std::optional<QString> titleOfTab(const QString& tab) const = 0;
        virtual Place place() const = 0;
        // The spring-loaded moves: to a folder of the path, into a folder shown, to another tab.
        virtual void moveAlongPath(const QString& folder) = 0;
        virtual void moveIntoFolder(const QString& folder) = 0;
        virtual void moveToTab(const QString& tab) = 0;
        // Shows the place again, with each tab's path, for the tabs still there.
        virtual void returnTo(const Place& place) = 0;
        virtual void transferDropped(const QStringList& paths, const QString& folder, TransferKind kind) = 0;
        virtual void runOperation(const QString& title, const QString& status, Operation operation) = 0;
    };

    FilesDropHandler(Services services, Column& column, FilesChangeHistory& history,
                     QObject* parent = nullptr);

    void setServices(Services services) { m_services = std::move(services); }

    // Drops and received items. `into` is a folder, or none for the folder shown.
    static QStringList acceptedDropTypes();
    Qt::DropAction dropOperation(const DraggingInfo& info, const std::optional<QString>& into,
                                 const std::optional<QString>& named);
    bool performDrop(const DraggingInfo& info, const std::optional<QString>& into);
    // Over and onto the header's tabs: `tab` is none for the header itself.
    Qt::DropAction tabDropOperation(const DraggingInfo& info, const std::optional<QString>& tab);
    bool dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab);
    // The name of the link file made for a dropped web page: "<title>.desktop".
    static QString shortcutName(const std::optional<QString>& title, const QUrl& url);
    // A freedesktop link file that opens the address in the browser.
    static QByteArray linkFile(const QString& name, const QUrl& url);
    // Drags that start in these views are the column's own.
    void setOwnDragSources(const QList<QObject*>& sources) { m_ownDragSources = sources; }

    // Spring-loaded navigation during drags: `drag` is the number of the drag (dragHovering()).
    void springNavigate(const QString& folder, int drag);
    void springOpenFolder(const QString& folder, int drag);
    void springOpenTab(const QString& id, int drag);
    // Takes the column back where it was before the drag's first spring-loaded move.
    void springDragEnded(int drag);
    // A drag over the column's views or header tabs: answers its number, a new one for a new drag.
    int dragHovering();
    // The drag left a view; it has ended unless a view takes it up again.
    void dragLeft();
    bool hasSpringOrigin() const { return m_springOrigin.has_value(); }

signals:
    // What letting go would do, shown over the column: none for nothing.
    void hovered(const std::optional<QString>& label, bool refused);
    void dropEnded();
    void used(const QString& event);

private:
    // The dragged files with their links resolved and their volumes: read once per drag, since a
    // drag hovers many times.
    struct DraggedFiles {
        std::optional<QStringList> paths; // none when the drag holds anything but local files
        QStringList resolved;
        QList<std::optional<quint64>> volumes;
    };
    struct DropFolder {
        QString resolved;
        std::optional<quint64> volume;
    };
    struct SpringOrigin {
        Place place;
        int drag = 0;
    };

    std::pair<Qt::DropAction, std::optional<DropRules::Refusal>>
    dropDecision(const DraggingInfo& info, const std::optional<QString>& into);
    DraggedFiles readDraggedFiles(const QMimeData& data) const;
    const DraggedFiles& draggedFiles(const QMimeData& data);
    DropFolder dropFolder(const QString& folder);
    TransferKind transferKind(const DraggedFiles& files, const DropFolder& folder,
                              const DraggingInfo& info) const;
    void download(const QUrl& url, const std::optional<QString>& title, const QString& folder);
    void saveData(const QByteArray& data, const QString& name, const QString& folder, const QString& title);
    void rememberSpringOrigin(int drag);
    // A drop into the column ends its drag where the files landed.
    void dragDropped();

    Services m_services;
    Column& m_column;
    FilesChangeHistory& m_history;
    QList<QObject*> m_ownDragSources;
    std::optional<SpringOrigin> m_springOrigin;
    // Reads of the drag going on, for its data.
    const QMimeData* m_draggedData = nullptr;
    int m_draggedNumber = 0;
    DraggedFiles m_draggedFiles;
    QHash<QString, DropFolder> m_dropFolders;
    int m_dragNumber = 0;
    bool m_dragGoingOn = false;
    TimerHandle m_dragEnd;
};

} // namespace brindlet
