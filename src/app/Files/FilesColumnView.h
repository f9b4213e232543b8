#pragma once

#include "app/Columns/DraggingInfo.h"
#include "app/Files/FilesColumnSurface.h"
#include "core/Columns/SpringBlink.h"
#include "core/Timers/TimerHandle.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractItemView;
class QKeyEvent;

namespace brindlet {

class Clock;
class ConflictPromptView;
class FilesIconView;
class FilesListView;
class FilesSearchBar;
class FilesStateView;
class FilesStatusLine;
class PathBarView;
class ThumbnailCache;

// The Files column's body: path bar, search bar, the icon grid or the list, the state view and the
// floating status line. It holds no file data; user actions go out as signals. Object name "files".
class FilesColumnView : public QWidget, public FilesColumnSurface {
    Q_OBJECT

public:
    static constexpr double errorSeconds = 8.0;

    FilesColumnView(ThumbnailCache& thumbnails, Clock& clock, QWidget* parent = nullptr);
    ~FilesColumnView() override;

    // FilesColumnSurface
    FilesViewMode mode() const override { return m_mode; }
    void showIcons(const QList<FileItem>& items, const QSet<QString>& selection, double iconSize) override;
    void showList(const QList<FileItem>& items, const QSet<QString>& selection, const FileSortOrder& order,
                  const QSet<QString>& open, const QHash<QString, int>& depths) override;
    void insertItem(qsizetype row, const FileItem& item) override;
    void removeItem(qsizetype row) override;
    void replaceItem(qsizetype row, const FileItem& item) override;
    void setSelection(const QSet<QString>& selection) override;
    bool itemViewHasFocus() const override;
    void focusItemView() override;
    void showEmpty(const QString& message, bool noMatches) override;
    void hideState() override;
    void showMissing(const QString& path) override;
    void setPath(const QList<FilesPathSegment>& segments) override;
    void showStatus(const QString& text, bool isError, bool busy) override;
    void hideStatus() override;
    void setSearch(bool visible, const QString& text, bool focus) override;
    void beginRename(const QString& path, const std::optional<QString>& name) override;
    // Commits the name in an open rename editor, as leaving the field does.
    void endRename();
    void textSizeChanged() override;
    void showConflict(const NameConflict& conflict,
                      std::function<void(ConflictChoice, bool applyToAll)> completion) override;
    void hideConflict() override;
    bool isOnScreen() const override;

    // What the view asks of the column it shows: the answers to keys, menus and drops.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        // Keys pressed in the item views: true when the files column used them.
        virtual bool takeKey(const QKeyEvent& event) = 0;
        // Whether the files column would use the key: it is then kept from the application's shortcuts.
        virtual bool claimsKey(const QKeyEvent& event) const = 0;
        // The context menu of the item views: the selection's, or the folder's for the background.
        virtual std::unique_ptr<QMenu> contextMenu(bool background) = 0;
        // Drags over the column: `into` is the folder item under the pointer, or none for the
        // folder shown. The hover answers the operation letting go would do.
        virtual Qt::DropAction dropOperation(const DraggingInfo& info,
                                             const std::optional<QString>& into) = 0;
        virtual bool takeDrop(const DraggingInfo& info, const std::optional<QString>& into) = 0;
        // The remove button's title of the missing state, asked at each showMissing.
        virtual QString removeTitle() const = 0;
    };

    // Set once by the owner, which outlives the view; without one, keys, menus and drops are not taken.
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

    Q_INVOKABLE QWidget* itemViewInUse() const;
    // The item's icon in the view in use, on screen; none out of sight or without a window.
    std::optional<QRect> iconOnScreen(const QString& path) const;
    PathBarView* pathBar() const { return m_pathBar; }
    FilesSearchBar* searchBar() const { return m_searchBar; }
    FilesIconView* iconView() const { return m_iconView; }
    FilesListView* listView() const { return m_listView; }
    FilesStateView* stateView() const { return m_stateView; }
    FilesStatusLine* statusLine() const { return m_statusLine; }
    ConflictPromptView* conflictView() const { return m_conflictView; }
    // The folder a drag rests on and will spring open, and its flash.
    const std::optional<QString>& springFolder() const { return m_springFolder; }
    const SpringBlink& springBlink() const { return m_blink; }

signals:
    void navigateRequested(const QString& folder);
    void searchChanged(const QString& text);
    void searchEnded();
    void locateRequested();
    void removeRequested();
    void selectionChangedByUser(const QSet<QString>& paths);
    void openRequested(const QString& path);
    void renameCommitted(const QString& path, const QString& name, bool byReturn);
    void sortRequested(FileSortKey key, bool ascending);
    // A folder's triangle in the list was clicked.
    void outlineToggled(const QString& path);
    void dragOutBegan();
    void dragOutEnded();
    // A drag rested on a folder item (or an earlier path-bar segment) long enough to open it.
    void springLoaded(const QString& folder, bool pathSegment);
    // A drag left the column.
    void dropLeft();
    // The column was moved into another window or out of its window.
    void windowChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContextMenu(QAbstractItemView* view, const QPoint& at);
    // Answers a drag event over the background (no view) or over an item view.
    bool dragEvent(QEvent* event, QAbstractItemView* view);
    // The drag now rests on this folder (none: on nothing that springs); a new one restarts the wait.
    void springHover(const std::optional<QString>& folder, bool pathSegment);
    void springStep();
    void showSpringLook();
    // The path-bar segment a drag rests on flashes just before it springs open.
    bool segmentFlashes() const;
    void relayout();
    void setMode(FilesViewMode mode);

    Clock& m_clock;
    Delegate* m_delegate = nullptr;
    FilesIconView* m_iconView;
    FilesListView* m_listView;
    FilesStateView* m_stateView;
    PathBarView* m_pathBar;
    FilesSearchBar* m_searchBar;
    FilesStatusLine* m_statusLine;
    FilesViewMode m_mode = FilesViewMode::icons;
    bool m_showsSearch = false;
    TimerHandle m_statusTimer;
    ConflictPromptView* m_conflictView = nullptr;
    QPointer<QWidget> m_window;
    std::optional<QString> m_springFolder;
    bool m_springSegment = false;
    TimerHandle m_springTimer;
    int m_springTicks = 0;
    SpringBlink m_blink;
};

} // namespace brindlet
