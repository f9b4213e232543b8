/*
 * Keeps one chain of derived state up to date: the settings say which columns are on and which of
 * those float, the rest form the panel's columns, and refresh() turns these into a layout tree
 * that fits the available size. Actions that change the set of columns write the settings first
 * and then call refresh(), which reads them back, replaces m_tree and m_fit, shows the tree and
 * emits the signals. Handle moves and evening out skip that path: they change m_tree, apply it to
 * the container directly and store it. Notes and drop highlights are separate, short-lived state
 * kept beside the layout.
 */
#include "app/Columns/ColumnsController.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/DropHighlightView.h"
#include "app/Columns/NoteView.h"
#include "core/Columns/LayoutArrangements.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <algorithm>

namespace brindlet {

ColumnsController::ColumnsController(SettingsStore& settings, ColumnsContainerView* container,
                                     Services services, QObject* parent)
    : QObject(parent), m_settings(settings), m_container(container), m_services(std::move(services)) {
    if (m_container) {
        connect(m_container, &ColumnsContainerView::handleMoved, this, &ColumnsController::moveHandle);
        connect(m_container, &ColumnsContainerView::evenOutRequested, this, &ColumnsController::evenOut);
        // The note is closed before the signal is passed on, so listeners hear of a beginning drag
        // when the note is already gone.
        connect(m_container, &ColumnsContainerView::handleDraggingChanged, this, [this](bool dragging) {
            if (dragging)
                closeNote();
            emit handleDraggingChanged(dragging);
        });
    }
}

ColumnsController::~ColumnsController() {
    closeNote();
}

// Built-in columns come first, then the page columns in their stored order. visible() and
// setVisible() walk this list, so it also fixes the order in which columns are stored and laid
// out.
QList<ColumnID> ColumnsController::all() const {
    QList<ColumnID> result = ColumnID::builtIn;
    for (const PageColumn& column : m_settings.value(Setting::pageColumns()))
        result.append(column.columnID());
    return result;
}

QList<ColumnID> ColumnsController::visible() const {
    // The stored names act as a set here: their order and any name that all() does not know have
    // no effect.
    const QStringList listed = m_settings.value(Setting::visibleColumns());
    QList<ColumnID> result;
    for (const ColumnID& id : all())
        if (listed.contains(id.rawValue))
            result.append(id);
    // An empty result is replaced by the files column, so callers can rely on at least one visible
    // column.
    if (result.isEmpty())
        result.append(ColumnID::files);
    return result;
}

// Follows the order of the floating entries, not that of all(). An entry whose column is turned
// off is skipped but stays in the settings until writeFloatingWithout() removes it.
QList<ColumnID> ColumnsController::floating() const {
    const QList<ColumnID> on = visible();
    QList<ColumnID> result;
    for (const FloatingColumn& entry : m_settings.value(Setting::floatingColumns()))
        if (on.contains(entry.column))
            result.append(entry.column);
    return result;
}

QList<ColumnID> ColumnsController::panelColumns() const {
    const QList<ColumnID> away = floating();
    QList<ColumnID> result;
    for (const ColumnID& id : visible())
        if (!away.contains(id))
            result.append(id);
    return result;
}

double ColumnsController::minimumWidth() const {
    if (!m_settings.value(Setting::keepMinimumWidth()))
        return 40;
    return static_cast<double>(m_settings.value(Setting::minimumColumnWidth()));
}

// With the minimum kept at 320 and the cards style this gives 320, 120 and 8; with the minimum off
// and another style it gives 40, 80 and 1. Having no container counts as the cards style.
LayoutSizes ColumnsController::sizes() const {
    const bool keep = m_settings.value(Setting::keepMinimumWidth());
    const bool cards = !m_container || m_container->style() == PanelStyle::cards;
    return LayoutSizes{minimumWidth(), keep ? 120.0 : 80.0, cards ? 8.0 : 1.0};
}

// An unchanged size ends here, which spares a rebuild and its signals when the container reports
// the same size again. QSizeF compares with a small tolerance, so rounding noise does not count as
// a change.
void ColumnsController::setAvailable(const QSizeF& size) {
    if (size == m_available)
        return;
    m_available = size;
    refresh();
}

void ColumnsController::refresh() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    QList<ColumnID> columns = panelColumns();
    LayoutTree candidate = arrangement(columns);
    QList<ColumnID> waiting;
    const LayoutSizes currentSizes = sizes();
    // Columns leave from the end of the list until the tree fits, with half a point of slack for
    // rounding. If a, b and c need too much room, c goes first and then b, and prepending leaves
    // the waiting list as b, c. The last remaining column is not measured and is shown however
    // small the room is. Before a real size is known nothing is made to wait.
    while (columns.size() >= 2 && m_available.width() > 0 && m_available.height() > 0) {
        const QSizeF needed = candidate.minimumSize(currentSizes);
        if (needed.width() <= m_available.width() + 0.5 && needed.height() <= m_available.height() + 0.5)
            break;
        waiting.prepend(columns.takeLast());
        candidate = arrangement(columns);
    }
    // m_tree changes only after the loop, because arrangement() may build on the previous tree and
    // each attempt must start from the same one. m_fit is set before the signals, so their
    // receivers read the new state.
    m_tree = candidate;
    m_fit = ColumnFit::Result{candidate.columns(), waiting};
    if (m_container)
        m_container->show(m_tree, currentSizes);
    const QList<ColumnID> on = visible();
    // The first set holds floating and waiting columns too, so the second is a subset of it.
    emit columnsUpdated(QSet<ColumnID>(on.begin(), on.end()),
                        QSet<ColumnID>(m_fit.waiting.begin(), m_fit.waiting.end()));
    emit columnsShown(m_fit.shown);
    emit refreshed();
}

// Chooses a tree for exactly these columns without changing any state. A saved tree for the set
// wins; otherwise the result is a plain row or, outside the columns mode, the current tree adapted
// to the set.
LayoutTree ColumnsController::arrangement(const QList<ColumnID>& columns) const {
    const LayoutArrangements stored = m_settings.value(Setting::layoutArrangements());
    const std::optional<LayoutTree> saved = stored.tree(columns);
    const QSet<ColumnID> wanted(columns.begin(), columns.end());
    // Compares as sets, since a tree lists its columns in layout order. A saved tree that lacks a
    // wanted column or holds an extra one is passed over.
    const auto sameSet = [&wanted](const LayoutTree& tree) {
        const QList<ColumnID> ids = tree.columns();
        return QSet<ColumnID>(ids.begin(), ids.end()) == wanted;
    };
    if (m_settings.value(Setting::layoutMode()) == LayoutMode::columns) {
        // In the columns mode a saved tree counts only if its root is a row split whose children
        // are cards. One with nested splits stays in the settings but is replaced by a row here.
        const auto plainRow = [](const LayoutTree& tree) {
            if (!tree.root || !tree.root->isSplit() || tree.root->axis != LayoutAxis::row)
                return false;
            return std::ranges::all_of(tree.root->children,
                                       [](const LayoutChild& child) { return child.node.isCard(); });
        };
        if (saved && sameSet(*saved) && plainRow(*saved))
            return *saved;
        return LayoutTree::row(columns);
    }
    if (saved && sameSet(*saved))
        return *saved;
    if (stored.trees.isEmpty())
        return LayoutTree::row(columns);
    // Keeps as much of the current layout as possible: from a tree of a and b, a request for b and
    // c drops a and inserts c at the panel's right edge. Several new columns go in one after
    // another, in the order of the request.
    LayoutTree adapted = m_tree;
    for (const ColumnID& id : m_tree.columns())
        if (!wanted.contains(id))
            adapted.remove(id);
    for (const ColumnID& id : columns)
        if (!adapted.contains(id))
            adapted.insert(id, LayoutPlacement::panelEdge(LayoutEdge::right));
    return adapted;
}

// The tree becomes current even when the settings refuse it, so the screen follows the user while
// the return value tells whether it was saved.
bool ColumnsController::store(const LayoutTree& tree) {
    m_tree = tree;
    LayoutArrangements arrangements = m_settings.value(Setting::layoutArrangements());
    arrangements.setTree(tree.columns(), tree);
    // Trees of columns that no longer exist and the oldest sets go first, so the store's reader,
    // which refuses more than its limit, always takes what is written.
    const QList<ColumnID> existing = all();
    arrangements.keepWithinLimits(QSet<ColumnID>(existing.begin(), existing.end()));
    m_settings.set(Setting::layoutArrangements(), arrangements);
    // The value is checked after the write because set() reports no result that is used here.
    if (m_settings.holds(Setting::layoutArrangements(), arrangements))
        return true;
    qCWarning(Log::columns) << "The layout of" << LayoutArrangements::key(tree.columns()) << "was not stored";
    return false;
}

QString ColumnsController::title(const ColumnID& id) const {
    return m_services.columnTitle ? m_services.columnTitle(id) : ColumnInfo::of(id).title;
}

void ColumnsController::sidebarClicked(const ColumnID& id) {
    const QString name = title(id);
    QWidget* anchor = m_services.sidebarAnchor ? m_services.sidebarAnchor(id) : nullptr;
    QList<ColumnID> on = visible();
    // A waiting column is already on, so a click cannot simply turn it on. The first click
    // explains, and a second one turns it off, but only while the note for this same column is
    // still showing.
    if (m_fit.waiting.contains(id)) {
        if (m_noteColumn == id && isNoteShown()) {
            closeNote();
            on.removeAll(id);
            setVisible(on);
            return;
        }
        //: The name of a tool, like Notes, twice
        showNote(tr("%1 is waiting: there is no room for it on this screen. Close another tool to make room, "
                    "or click again to turn %1 off.")
                     .arg(name),
                 anchor, id, NoteEdge::right);
        return;
    }
    if (!on.contains(id)) {
        on.append(id);
        setVisible(on);
        // setVisible() has already run refresh(), so m_fit tells whether the column just turned on
        // found room.
        if (m_fit.waiting.contains(id))
            //: The name of a tool, like Notes
            showNote(tr("No room for %1. Close another tool to make room.").arg(name), anchor, id,
                     NoteEdge::right);
        return;
    }
    // The last column cannot be turned off. The note carries no column, as there is no second
    // click to confirm.
    if (on.size() < 2) {
        //: The name of a tool, like Notes
        showNote(tr("%1 is the only tool. Turn on another one first.").arg(name), anchor, std::nullopt,
                 NoteEdge::right);
        return;
    }
    on.removeAll(id);
    setVisible(on);
}

void ColumnsController::closeColumnClicked(const ColumnID& id, QWidget* from) {
    QList<ColumnID> on = visible();
    if (on.size() > 1) {
        on.removeAll(id);
        setVisible(on);
        return;
    }
    showNote(tr("This is the only tool, so it stays. Turn on another tool first."), from, std::nullopt,
             NoteEdge::below);
}

// Returns true when nothing had to be removed, without writing; otherwise tells whether the
// settings hold the shortened list.
bool ColumnsController::writeFloatingWithout(const std::function<bool(const ColumnID&)>& drop) {
    QList<FloatingColumn> entries = m_settings.value(Setting::floatingColumns());
    const qsizetype removed =
        entries.removeIf([&drop](const FloatingColumn& entry) { return drop(entry.column); });
    if (removed == 0)
        return true;
    m_settings.set(Setting::floatingColumns(), entries);
    return m_settings.holds(Setting::floatingColumns(), entries);
}

// Puts the request in the order of all() and drops unknown ids: with a, b and c existing, a
// request for c and a is stored as a, c. An empty result leaves the visible columns as they were.
void ColumnsController::setVisible(const QList<ColumnID>& ids) {
    QList<ColumnID> ordered;
    for (const ColumnID& id : all())
        if (ids.contains(id))
            ordered.append(id);
    // Before the early return below, so that turning everything off still strips every
    // floating entry.
    writeFloatingWithout([&ordered](const ColumnID& column) { return !ordered.contains(column); });
    if (ordered.isEmpty())
        return;
    QStringList names;
    for (const ColumnID& id : ordered)
        names.append(id.rawValue);
    // The write must precede refresh(), which reads the settings rather than the argument. The
    // refresh happens even if the write was refused, but the usage event does not.
    m_settings.set(Setting::visibleColumns(), names);
    const bool stored = m_settings.holds(Setting::visibleColumns(), names);
    refresh();
    if (stored)
        record(QStringLiteral("columns.changed"),
               {{QStringLiteral("visible"), names.join(QLatin1Char(','))}});
}

void ColumnsController::place(const ColumnID& id, const LayoutPlacement& placement) {
    LayoutTree next = m_tree;
    next.insert(id, placement);
    put(id, next);
    record(QStringLiteral("layout.placed"));
}

// The order matters: a column with a floating entry is left out of panelColumns(), so that entry
// goes first, and the tree is stored before refresh(), which looks it up by its set of columns.
// The column is turned on only if it was off.
void ColumnsController::put(const ColumnID& id, const LayoutTree& tree) {
    writeFloatingWithout([&id](const ColumnID& column) { return column == id; });
    store(tree);
    const QList<ColumnID> on = visible();
    if (!on.contains(id)) {
        QStringList names;
        for (const ColumnID& column : all())
            if (on.contains(column) || column == id)
                names.append(column.rawValue);
        m_settings.set(Setting::visibleColumns(), names);
    }
    refresh();
}

// Intermediate positions change the tree and the container without touching the settings. Only the
// final position is stored, and it is recorded only if the store took it.
void ColumnsController::moveHandle(const LayoutHandle& handle, double position, bool final) {
    if (!m_container)
        return;
    LayoutTree next = m_tree;
    next.moveHandle(handle, position, QRectF(m_container->rect()), sizes());
    m_tree = next;
    m_container->apply(m_tree);
    if (final && store(m_tree))
        record(QStringLiteral("layout.resized"));
}

// Without a handle the whole tree is evened out, whatever the scope says.
void ColumnsController::evenOut(const std::optional<LayoutHandle>& handle, EvenOut scope, bool animated) {
    LayoutTree next = m_tree;
    if (!handle || scope == EvenOut::wholeTree)
        next.evenOutAll();
    else if (scope == EvenOut::pair)
        next.evenOut(*handle);
    else
        next.evenOutSplit(*handle);
    store(next);
    if (!m_container)
        return;
    // Set before apply(), since it concerns the next change the container makes.
    if (animated)
        m_container->animatesNextChange = true;
    m_container->apply(m_tree);
}

void ColumnsController::record(const QString& event, const QMap<QString, QString>& fields) {
    emit usage(event, fields);
}

bool ColumnsController::isNoteShown() const {
    return m_note && m_note->isVisible();
}

// Text and column are remembered even if no widget can appear, for instance when the anchor is
// null or its window hidden. isNoteShown() is false then, so a repeated click on a waiting column
// explains again instead of turning it off.
void ColumnsController::showNote(const QString& text, QWidget* near, const std::optional<ColumnID>& column,
                                 NoteEdge edge) {
    closeNote();
    m_noteText = text;
    m_noteColumn = column;
    if (!near || !near->window() || !near->window()->isVisible())
        return;
    m_note = new NoteView(text, near);
    connect(m_note, &NoteView::dismissed, this, &ColumnsController::closeNote);
    m_note->showNear(edge == NoteEdge::right);
}

// Disconnects first, so that hiding the note cannot lead back here through its dismissed signal.
// deleteLater() is needed because this method is itself the slot of that signal and may run while
// the note is still emitting it.
void ColumnsController::closeNote() {
    if (m_note) {
        disconnect(m_note, nullptr, this, nullptr);
        m_note->hide();
        m_note->deleteLater();
        m_note = nullptr;
    }
    m_noteColumn.reset();
    m_noteText.reset();
}

// The panel's card is preferred, then the floating one. A missing label or card ends the hover; a
// different card takes the highlight over from the previous one.
void ColumnsController::dropHover(const ColumnID& id, const std::optional<QString>& label, bool refused) {
    ColumnCardView* card = m_container ? m_container->cards().value(id) : nullptr;
    if (!card && m_services.floatingCard)
        card = m_services.floatingCard(id);
    if (!m_dropCard && !card) {
        dropEnded();
        return;
    }
    if (m_dropCard && m_dropCard != card)
        m_dropCard->dropHighlight()->hide();
    if (label && card) {
        m_dropCard = card;
        card->dropHighlight()->show(label, refused);
        // One timer serves the whole hover, even across cards. It exists only if both functions
        // are set, which is why dropTick() calls them unchecked.
        if (!m_dropTimer && m_services.pointer && m_services.buttonsDown) {
            m_dropTimer = new QTimer(this);
            m_dropTimer->setInterval(100);
            connect(m_dropTimer, &QTimer::timeout, this, &ColumnsController::dropTick);
            m_dropTimer->start();
        }
        return;
    }
    dropEnded();
}

// Ends the hover once the pointer is off the card or the button is up, so a drag that finishes
// without a further hover call loses its highlight at the next 100 ms tick.
void ColumnsController::dropTick() {
    if (!m_dropCard || !m_dropCard->window()) {
        dropEnded();
        return;
    }
    const QRect screen(m_dropCard->mapToGlobal(QPoint(0, 0)), m_dropCard->size());
    if (!screen.contains(m_services.pointer().toPoint()) || !m_services.buttonsDown())
        dropEnded();
}

void ColumnsController::dropEnded() {
    delete m_dropTimer;
    m_dropTimer = nullptr;
    if (m_dropCard)
        m_dropCard->dropHighlight()->hide();
    m_dropCard = nullptr;
}

} // namespace brindlet
