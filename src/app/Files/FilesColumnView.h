#pragma once

#include "app/Files/FilesColumnSurface.h"
#include "core/Timers/TimerHandle.h"

#include <QWidget>
#include <functional>

namespace brindlet {

class Clock;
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
    void showList(const QList<FileItem>& items, const QSet<QString>& selection,
                  const FileSortOrder& order) override;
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
    void textSizeChanged() override;

    // The remove button's title of the missing state, read at each showMissing.
    std::function<QString()> removeTitle;

    Q_INVOKABLE QWidget* itemViewInUse() const;
    PathBarView* pathBar() const { return m_pathBar; }
    FilesSearchBar* searchBar() const { return m_searchBar; }
    FilesIconView* iconView() const { return m_iconView; }
    FilesListView* listView() const { return m_listView; }
    FilesStateView* stateView() const { return m_stateView; }
    FilesStatusLine* statusLine() const { return m_statusLine; }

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
    void dragOutBegan();
    void dragOutEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void setMode(FilesViewMode mode);

    Clock& m_clock;
    FilesIconView* m_iconView;
    FilesListView* m_listView;
    FilesStateView* m_stateView;
    PathBarView* m_pathBar;
    FilesSearchBar* m_searchBar;
    FilesStatusLine* m_statusLine;
    FilesViewMode m_mode = FilesViewMode::icons;
    bool m_showsSearch = false;
    TimerHandle m_statusTimer;
};

} // namespace brindlet
