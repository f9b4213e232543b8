#pragma once

#include "app/Notes/NoteFileDrops.h"
#include "app/Notes/NoteListEntry.h"
#include "core/Timers/TimerHandle.h"

#include <QHash>
#include <QListView>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QMimeData;
class QVariantAnimation;

namespace brindlet {

class BackToTop;
class Clock;
class ShownMinuteTick;
class NoteRowDelegate;
class NotesListModel;

// The notes list: one row per note, every row the same height, the favourites on top with a
// line under their group. A press opens a note at once; keys open, delete and undo. Favourites
// are put in order by dragging them (a click opens one when released); pulling a row out of the
// list drags the note out as a file. Knows nothing of notes beyond its rows: it reports through
// its signals. Object name "notes.list"; its viewport is "notes.table".
class NotesListView final : public QListView {
    Q_OBJECT

public:
    // A note dragged out of the list carries its file name under this type.
    static inline const QString noteType = QStringLiteral("app.brindlet.note");
    // Reordering favourites: a press turns into a drag beyond `pressSlop`; the pointer leaves
    // the list `sideLeave` beside or `endLeave` above or below it; the list scrolls within
    // `autoscrollZone` of its top and bottom.
    static constexpr double pressSlop = 4;
    static constexpr double sideLeave = 2;
    static constexpr double endLeave = 40;
    static constexpr double autoscrollZone = 24;
    static constexpr double pollInterval = 1.0 / 60;
    static constexpr int slideMSecs = 180;
    static constexpr int landingMSecs = 140;

    explicit NotesListView(QWidget* parent = nullptr);
    ~NotesListView() override;

    // Shows the rows and selects `selected`; equal rows with an equal line count reload nothing.
    // New rows `fromTop` (the results of a new search) start at the top, with `selected` selected
    // wherever it is.
    void show(const QList<NoteListEntry>& entries, const std::optional<QString>& selected, int previewLines,
              bool fromTop = false);
    // Selects the row of that note alone (scrolling to it unless it was selected already), or
    // clears the selection.
    void select(const std::optional<QString>& name);
    // Clears the selection without reporting it.
    void clearChoice();
    // Draws every row anew (after a change of the look).
    void reload();

    const QList<NoteListEntry>& entries() const;
    const std::optional<QString>& selectedName() const { return m_selectedName; }
    int previewLines() const;
    int rowHeight() const;
    // The line under the favourites, or null while it is hidden.
    QWidget* groupLine() const;
    BackToTop& backToTop() const { return *m_backToTop; }
    // How many times the rows were replaced; equal rows do not count.
    int reloads() const { return m_reloads; }
    // The favourite being reordered, from its lift until its landing ends, and its picture.
    const std::optional<QString>& draggedFavorite() const { return m_draggedFavorite; }
    QWidget* liftedPicture() const;
    bool isPressing() const { return m_press.has_value(); }
    // Rows are still sliding out of the dragged favourite's way.
    bool isSliding() const;

    // Whether there is a change of note files to undo or redo now.
    std::function<bool()> canUndo;
    std::function<bool()> canRedo;
    // The list's own keys for note commands (new note, plain Markdown); true when taken.
    std::function<bool(QKeyEvent*)> takeShortcut;
    std::function<std::unique_ptr<QMenu>(const QString& name)> menuFor;
    // Note files dropped anywhere on the list, whatever row is under the pointer.
    NoteFileDrops drops;
    // Headless runs pop up no menu and start no drag; the titles of its items are kept here
    // instead. Nothing moves in them either.
    bool headless = false;
    QStringList lastMenuTitles;
    // The clock of the reorder's poll (autoscroll while the pointer rests, a lost release).
    Clock* clock = nullptr;
    // Runs `check` when the list comes into sight and at each turn of the minute while it shows,
    // so dates relative to today can follow the day.
    void keepDatesCurrent(Clock& clock, std::function<void()> check);
    bool keepsDatesCurrent() const;
    // What a note dragged out carries; nothing starts no drag.
    std::function<std::unique_ptr<QMimeData>(const QString& name)> mimeFor;

    // Edit › Undo and Redo only while there is a change to undo or redo.
    Q_INVOKABLE bool validateCommand(const QByteArray& slot) const;

public slots:
    // The Edit menu's Undo and Redo, while the list has the keyboard.
    void undo();
    void redo();

signals:
    void openRequested(const QString& name, bool focusEditor);
    // The selection moved by a key to another note.
    void keySelected(const QString& name);
    // The star of a row was clicked.
    void starClicked(const QString& name);
    void deleteRequested(const QString& name);
    void undoRequested();
    void redoRequested();
    // The favourites in their new order, after one was dropped in another slot.
    void favoritesReordered(const QStringList& order);
    // A row was pulled out of the list: a drag of its note begins (none in headless runs).
    void draggedOut(const QString& name);
    // A drag of a note out of the list began, and ended (dropped, cancelled or refused).
    void dragOutBegan();
    void dragOutEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // One press on a favourite, from press to release; positions in content coordinates.
    struct Press {
        int row = 0;
        QStringList favorites;
        QPointF start;
        double rowTop = 0;
        double top = 0;
        double height = 0;
        QPointF last; // viewport coordinates
        int current = 0;
        QPointer<QLabel> picture;
        bool lifted = false;
    };
    struct PendingShow {
        QList<NoteListEntry> entries;
        std::optional<QString> selected;
        int previewLines = 0;
        bool fromTop = false;
    };

    void placeLine();
    void select(const std::optional<QString>& name, bool scroll);
    std::optional<QString> selectedRowName() const;
    bool reorderFavorite(int row, const QPointF& position);
    void track(bool fromEvent);
    void release();
    void escape();
    void poll();
    void endPress();
    QPixmap rowPicture(int row, bool card);
    QLabel* lift(int row);
    void moveFavoriteRow(int from, int to);
    void slide(const QString& name, double from);
    bool autoscroll(double y);
    void land(QLabel* picture, int index, bool saving, bool animated);
    void finishLanding();
    void dragOut(const QString& name);
    bool animates() const;
    double scrolled() const;

    NotesListModel* m_model;
    NoteRowDelegate* m_delegate;
    QWidget* m_line;
    BackToTop* m_backToTop;
    std::optional<QString> m_selectedName;
    bool m_applyingSelection = false;
    bool m_keyMoving = false;
    int m_reloads = 0;
    std::unique_ptr<ShownMinuteTick> m_dates;
    std::optional<Press> m_press;
    // A press on a row that is not reordered: its note and where it began, for a drag out.
    std::optional<std::pair<QString, QPoint>> m_plainPress;
    TimerHandle m_poll;
    std::optional<QString> m_draggedFavorite;
    QPointer<QLabel> m_landingPicture;
    bool m_landing = false;
    int m_landingGeneration = 0;
    std::optional<PendingShow> m_pendingShow;
    QHash<QString, QPointer<QVariantAnimation>> m_slides;
};

} // namespace brindlet
