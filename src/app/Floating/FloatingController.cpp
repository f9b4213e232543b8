/*
 * Keeps the open floating windows in step with the stored list of floating columns. Floating a
 * column ends in store(), which writes the list, the memory of frames and old layouts, and the
 * visible columns, then refreshes the columns controller; it opens no window itself. sync() does
 * that, comparing the list with m_windows and closing, enlarging or opening windows to match.
 * Moves by the user come back from a window through movedByUser to save(), which updates both the
 * list and the memory. dock() uses that memory to find the column's old place in the panel.
 */
#include "app/Floating/FloatingController.h"

#include "app/Columns/ColumnContent.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/NoteView.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "core/Columns/FloatingPlacement.h"
#include "core/Columns/LayoutPlacement.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/Displays.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <algorithm>

namespace brindlet {

namespace {
// With y upwards, y plus height is the top edge of the rectangle.
double maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}
} // namespace

FloatingController::FloatingController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// The windows are created without a parent, so the controller owns them through m_windows and has
// to delete them here.
FloatingController::~FloatingController() {
    closeNote();
    for (FloatingColumnWindow* window : std::as_const(m_windows))
        delete window;
}

// The width comes from the columns controller and can change while windows are open, which is why
// sync() compares it again on each run.
QSizeF FloatingController::minimumSize(const ColumnID& id) const {
    const double height = id.isBuiltIn() ? ColumnCardView::headerHeight() + 40 : 24;
    return QSizeF(m_services.columns.minimumWidth(), height);
}

// May be run again at any time: a window that is still wanted is kept, and only the differences
// are acted on.
void FloatingController::sync() {
    const QList<ColumnID> visible = m_services.columns.visible();
    QList<FloatingColumn> wanted;
    // A column that is turned off loses its window but keeps its entry in the setting, so turning
    // it on again brings the window back at its stored frame.
    for (const FloatingColumn& entry : m_services.settings.value(Setting::floatingColumns()))
        if (visible.contains(entry.column))
            wanted.append(entry);
    const auto isWanted = [&wanted](const ColumnID& id) {
        return std::ranges::any_of(wanted, [&id](const FloatingColumn& entry) { return entry.column == id; });
    };

    // keys() returns a list of its own, so closeWindow() can take entries out of the hash while
    // the loop runs.
    for (const ColumnID& id : m_windows.keys())
        if (!isWanted(id))
            closeWindow(id);

    for (FloatingColumnWindow* window : std::as_const(m_windows)) {
        const QSizeF minimum = minimumSize(window->card()->column());
        // Read first: Qt grows a window to a new minimum from its top edge; it grows upwards here.
        const QRectF frame = window->frame();
        if (window->minimumFrameSize() != minimum)
            window->setMinimumFrameSize(minimum);
        // topLeft() holds the smallest y, which is the bottom edge here, so that edge stays put.
        // With a minimum height of 24, a window 20 high at y 100 keeps its bottom at 100 while its
        // top goes from 120 to 124.
        if (frame.width() < minimum.width() || frame.height() < minimum.height()) {
            window->setFrame(QRectF(frame.topLeft(), frame.size().expandedTo(minimum)));
            // Reports the new size as if the user had made it, so the grown frame gets stored.
            window->moved();
        }
    }

    for (const FloatingColumn& entry : std::as_const(wanted))
        if (!m_windows.contains(entry.column))
            open(entry.column, entry.frame, entry.screen);
}

// Builds the card and window for one stored entry. A column without content gets no entry in
// m_windows, so the next sync() tries it again.
void FloatingController::open(const ColumnID& id, const QRectF& savedFrame,
                              const std::optional<QRectF>& savedScreen) {
    const std::shared_ptr<ColumnContent> content = m_services.content ? m_services.content(id) : nullptr;
    if (!content)
        return;
    // Takes the view out of any parent it still has before the new card is built around the same
    // content.
    if (QWidget* view = content->view())
        view->setParent(nullptr);
    const QSizeF minimum = minimumSize(id);
    // The placed frame can differ from the saved one when the screens have changed or the minimum
    // has grown.
    const QRectF frame =
        FloatingPlacement::place(savedFrame, savedScreen, m_services.displays.windowAreas(), minimum);

    auto* card = new ColumnCardView(id, content, true);
    // Without a compositor the clear corners of a rounded card would show black.
    if (m_services.windowManager && !m_services.windowManager->blendsTranslucency()) {
        // The flag is set after the card was constructed, so the style has to be applied again to
        // show it.
        card->squareCorners = true;
        card->applyStyle();
    }
    connect(card, &ColumnCardView::closeRequested, this, &FloatingController::cardCloseRequested);
    connect(card, &ColumnCardView::windowButtonClicked, this, &FloatingController::cardWindowButtonClicked);
    connect(card, &ColumnCardView::dragStarted, this, &FloatingController::cardDragStarted);
    card->setGeometry(0, 0, int(frame.width()), int(frame.height()));
    // Filled by position, so the order must follow the fields of the window's own Services, where
    // the clock stands before the displays, unlike in the controller's.
    FloatingColumnWindow::Services services{m_services.settings, m_services.clock,
                                            m_services.displays, m_services.windowFadeInDuration,
                                            m_services.menuKey,  m_services.windowManager};
    auto* window = new FloatingColumnWindow(card, std::move(services), frame, minimum);
    connect(window, &FloatingColumnWindow::movedByUser, this,
            [this, window, id] { save(id, window->frame()); });
    // Entered before save() writes any setting, so a sync() run in response finds the window and
    // opens no second one.
    m_windows.insert(id, window);
    // An entry without a screen gets one recorded, but only if its frame was usable as it stood. A
    // frame that had to be adjusted is not written back, so the stored one remains what the user
    // chose.
    if (!savedScreen && frame == savedFrame)
        save(id, frame);
    window->orderFront();
}

// The window leaves m_windows first, so a second call for the same column finds nothing and
// returns.
void FloatingController::closeWindow(const ColumnID& id) {
    FloatingColumnWindow* window = m_windows.take(id);
    if (!window)
        return;
    // Cut before closing, so that nothing the window reports on its way out is saved as a move by
    // the user.
    disconnect(window, &FloatingColumnWindow::movedByUser, this, nullptr);
    // The window lives on until the event loop deletes it, and no fade should run in that time.
    window->stopFade();
    window->close();
    // Often called from inside the window's own card (its dock button).
    window->deleteLater();
}

// Updates an existing entry and never adds one, so a late report from a window cannot put a docked
// column back on the list.
void FloatingController::save(const ColumnID& id, const QRectF& frame) {
    QList<FloatingColumn> entries = m_services.settings.value(Setting::floatingColumns());
    const auto entry = std::ranges::find_if(
        entries, [&id](const FloatingColumn& candidate) { return candidate.column == id; });
    if (entry == entries.end())
        return;
    // The frame and its screen are stored as a pair, because place() needs both to put the window
    // back after the screens change.
    const std::optional<QRectF> screen = FloatingPlacement::screen(frame, m_services.displays.windowAreas());
    entry->frame = frame;
    entry->screen = screen;
    m_services.settings.set(Setting::floatingColumns(), entries);
    if (!m_services.settings.holds(Setting::floatingColumns(), entries))
        qCWarning(Log::floating) << "The frame of" << id.rawValue << "was not stored";

    // The memory gets the same frame, so that the column floats there again after it has been
    // docked.
    FloatingMemory memory = m_services.settings.value(Setting::floatingMemory());
    memory.setFrame(id, frame, screen);
    writeMemory(std::move(memory));
}

// A remembered frame wins over the card's position. It goes straight to store(), since place() has
// already fitted it to the screens.
bool FloatingController::floatColumnFrom(const ColumnID& id, const QRectF& cardScreenRect) {
    const FloatingMemory memory = m_services.settings.value(Setting::floatingMemory());
    if (memory.frames.contains(id)) {
        const std::optional<QRectF> savedOn =
            memory.screens.contains(id) ? std::optional<QRectF>(memory.screens.value(id)) : std::nullopt;
        return store(id, FloatingPlacement::place(memory.frames.value(id), savedOn,
                                                  m_services.displays.windowAreas(), minimumSize(id)));
    }
    // y grows upwards, so the negative offset moves the window down: a card at (100, 500) gives
    // (124, 476), before floatColumn() fits it to the display.
    return floatColumn(id, cardScreenRect.translated(firstOffset, -firstOffset));
}

// Enlarges the frame to the minimum and then moves it into the display's area before storing it.
bool FloatingController::floatColumn(const ColumnID& id, const QRectF& frame) {
    const QSizeF minimum = minimumSize(id);
    const double width = std::max(minimum.width(), frame.width());
    const double height = std::max(minimum.height(), frame.height());
    const double x = frame.x();
    // Extra height is added below, so the top edge stays. A frame at y 100 and 10 high, with a
    // minimum of 24, gets y 86 and still ends at 110.
    const double y = maxY(frame) - height;
    // A virtual display is no real screen to keep the window on.
    if (m_services.displays.isVirtual())
        return store(id, QRectF(x, y, width, height));

    // The middle of the top edge decides which display the window belongs to.
    std::optional<DisplayInfo> display =
        m_services.displays.displayContaining(QPointF(x + width / 2, y + height));
    // A point on no display falls back to the first one; with no display at all the frame is
    // stored without fitting.
    if (!display) {
        const QList<DisplayInfo> all = m_services.displays.all();
        if (all.isEmpty())
            return store(id, QRectF(x, y, width, height));
        display = all.first();
    }
    const QRectF area = availableArea(*display);
    // Only the height is cut to the area; the width is kept. In an area from x 0 to 1000, a window
    // 300 wide moves from x 900 to 700, and from x -50 to 0.
    const double fitted = std::min(area.height(), height);
    const double fittedX = std::min(area.x() + area.width() - width, std::max(area.x(), x));
    const double fittedY = std::min(maxY(area) - fitted, std::max(area.y(), y));
    return store(id, QRectF(fittedX, fittedY, width, fitted));
}

// The display's area for windows as the placement step sees it: bottom and side panels left out.
QRectF FloatingController::availableArea(const DisplayInfo& display) const {
    const QList<DisplayInfo> all = m_services.displays.all();
    const QList<QRectF> areas = m_services.displays.windowAreas();
    // The two lists are matched by index, so the loop stops at the shorter one, and id and frame
    // must both agree before an area is used.
    for (qsizetype i = 0; i < all.size() && i < areas.size(); ++i)
        if (all[i].id == display.id && all[i].frame == display.frame)
            return areas[i];
    return display.windowArea();
}

bool FloatingController::floatColumnAt(const ColumnID& id, const QPointF& point, const QSizeF& size) {
    const QSizeF minimum = minimumSize(id);
    const double width = std::max(minimum.width(), size.width());
    // A dropped card 900 high becomes 600, while one below the column's minimum is raised to it,
    // since the minimum is applied last.
    const double height = std::max(minimum.height(), std::min(size.height(), dropHeightLimit));
    const double header = ColumnCardView::headerHeight();
    // Puts the middle of the header under the pointer: the top edge ends up half a header above
    // the point, whatever the height.
    return store(id,
                 QRectF(point.x() - width * 0.5, point.y() - header * 0.5 - height + header, width, height));
}

// The list is written first: a float the store refuses leaves nothing behind.
bool FloatingController::store(const ColumnID& id, const QRectF& frame) {
    QList<FloatingColumn> entries = m_services.settings.value(Setting::floatingColumns());
    // Dropping the old entry first keeps one entry per column, and the column moves to the end of
    // the list.
    entries.removeIf([&id](const FloatingColumn& entry) { return entry.column == id; });
    const std::optional<QRectF> screen = FloatingPlacement::screen(frame, m_services.displays.windowAreas());
    FloatingMemory memory = m_services.settings.value(Setting::floatingMemory());
    // The layout is remembered only while the column is still in the panel. Floating an already
    // floating column keeps the earlier layout, so dock() can still find the old place.
    const LayoutTree& tree = m_services.columns.tree();
    if (tree.contains(id))
        memory.setLeft(id, tree);
    memory.setFrame(id, frame, screen);

    entries.append(FloatingColumn{id, frame, screen});
    m_services.settings.set(Setting::floatingColumns(), entries);
    // set() gives no answer that is used here, so reading the value back is how a refusal is
    // noticed.
    if (!m_services.settings.holds(Setting::floatingColumns(), entries)) {
        refuse(id);
        return false;
    }
    writeMemory(std::move(memory));

    const QList<ColumnID> visible = m_services.columns.visible();
    // sync() opens visible columns only, so a hidden one is turned on too. The names are collected
    // from all(), which keeps them in that order.
    if (!visible.contains(id)) {
        QStringList names;
        for (const ColumnID& column : m_services.columns.all())
            if (visible.contains(column) || column == id)
                names.append(column.rawValue);
        m_services.settings.set(Setting::visibleColumns(), names);
    }
    m_services.columns.refresh();
    record(QStringLiteral("layout.floated"));
    return true;
}

// Columns that no longer exist go first, then the oldest, so the store's reader always takes it.
void FloatingController::writeMemory(FloatingMemory memory) {
    const QList<ColumnID> all = m_services.columns.all();
    memory.keepWithinLimits(QSet<ColumnID>(all.begin(), all.end()));
    m_services.settings.set(Setting::floatingMemory(), memory);
    // Only logged: the column's entry in the list is already stored, so the float itself still
    // counts.
    if (!m_services.settings.holds(Setting::floatingMemory(), memory))
        qCWarning(Log::floating) << "The floating memory was not stored";
}

// The text is set after closeNote(), which clears it, and before looking for an anchor, so
// noteText() tells of the refusal even when there is nowhere to show the note.
void FloatingController::refuse(const ColumnID& id) {
    qCWarning(Log::floating) << id.rawValue << "did not float: the store refused the list of floating tools";
    closeNote();
    m_noteText = tr("No more tools can float. Dock a floating tool in the panel first.");
    QWidget* anchor = m_services.noteAnchor ? m_services.noteAnchor(id) : nullptr;
    if (!anchor || !anchor->window() || !anchor->window()->isVisible())
        return;
    m_note = new NoteView(*m_noteText, anchor);
    connect(m_note, &NoteView::dismissed, this, &FloatingController::closeNote);
    m_note->showNear(false);
}

// Disconnected first, so hiding the note cannot call back into this method. It is deleted later
// because the call may come from the note's own dismissed signal. The text is cleared even if the
// note has already gone with its anchor.
void FloatingController::closeNote() {
    if (m_note) {
        disconnect(m_note, nullptr, this, nullptr);
        m_note->hide();
        m_note->deleteLater();
        m_note = nullptr;
    }
    m_noteText.reset();
}

// Works out the layout with the column back in it, from the layout it left if that is remembered,
// otherwise at the panel's right edge.
void FloatingController::dock(const ColumnID& id) {
    const LayoutTree tree = m_services.columns.tree();
    const FloatingMemory memory = m_services.settings.value(Setting::floatingMemory());
    LayoutTree next = tree;
    if (memory.left.contains(id))
        next = memory.left.value(id).returning(id, tree);
    else
        next.insert(id, LayoutPlacement::panelEdge(LayoutEdge::right));
    m_services.columns.put(id, next);
    record(QStringLiteral("layout.docked"));
}

// Starts from the stored frames, not from where the windows are now, and saves nothing. A window
// that had to move when its screen went away can therefore return when the screen does.
void FloatingController::screensChanged() {
    const QList<QRectF> areas = m_services.displays.windowAreas();
    for (const FloatingColumn& entry : m_services.settings.value(Setting::floatingColumns())) {
        FloatingColumnWindow* window = m_windows.value(entry.column);
        if (!window)
            continue;
        const QRectF frame =
            FloatingPlacement::place(entry.frame, entry.screen, areas, minimumSize(entry.column));
        if (frame != window->frame())
            window->setFrame(frame);
    }
}

// Applies a changed fade setting to the open windows. Fading off makes them opaque at once, a
// window already dimmed or part way there jumps to the new opacity, and an opaque one starts its
// wait unless the pointer is inside.
void FloatingController::fadeChanged() {
    const bool fade = m_services.settings.value(Setting::floatingFade());
    // The setting is a percentage: 40 becomes an alpha of 0.4.
    const double opacity = double(m_services.settings.value(Setting::floatingFadeOpacity())) / 100;
    for (FloatingColumnWindow* window : std::as_const(m_windows)) {
        if (!fade) {
            // A fade still running would overwrite the alpha set next.
            window->stopFade();
            window->setAlpha(1);
        } else if (window->alpha() < 0.99) {
            window->stopFade();
            window->setAlpha(opacity);
        } else if (!window->isPointerInside()) {
            window->scheduleFade();
        }
    }
}

void FloatingController::record(const QString& event) {
    emit usage(event, {});
}

} // namespace brindlet
