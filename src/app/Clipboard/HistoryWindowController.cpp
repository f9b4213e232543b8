/*
 * Runs the clipboard history window from the hotkey to the paste. show() loads the rows, remembers
 * who had the keyboard and takes it; keys, clicks and searches then change the list, the query or
 * the selection. All ways of choosing a clip end in paste(), which closes the window, gives the
 * keyboard back, puts the clip on the clipboard and waits for the earlier window to become active
 * before pasting. Rows exist only while the window is in use, so hiding empties them and showing
 * loads them again. While m_holdsModifiers is set, letting go of Shift pastes.
 */
#include "app/Clipboard/HistoryWindowController.h"

#include "app/Clipboard/ClipActionButton.h"
#include "app/Clipboard/ClipFilter.h"
#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryClipList.h"
#include "app/Clipboard/HistoryKeysFooter.h"
#include "app/Clipboard/HistoryPanel.h"
#include "app/Clipboard/HistoryTabs.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Await.h"
#include "core/Clipboard/ClipList.h"
#include "core/Clipboard/ColorText.h"
#include "core/FreedMemory.h"
#include "core/Log.h"
#include "core/Look/ThemePalette.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "platform/A11y/A11y.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/Displays.h"
#include "platform/HotKeys/WaitingHotKey.h"
#include "platform/Paste/PasteDriver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace brindlet {

namespace {

const QString historyKey = QStringLiteral("history");

QString placeKey(const std::optional<QString>& listID) {
    // History has no id, so it is stored under a fixed key of its own.
    return listID.value_or(historyKey);
}

// The key's character as the shortcut stores it: "v" for V, whatever the modifiers.
QString keyLetter(const QKeyEvent& event) {
    const int key = event.key();
    // Qt gives keys without a character, such as Escape or the arrows, codes far above 0xFFFF.
    // They would not fit a QChar, so they yield an empty string.
    if (key <= 0 || key >= 0x10000 || !QChar(key).isPrint())
        return {};
    return QString(QChar(key)).toLower();
}

} // namespace

HistoryWindowController::HistoryWindowController(const Services& services, ClipboardService& service)
    : m_services(services), m_service(service), m_panel(std::make_unique<HistoryPanel>()),
      m_tabs(new HistoryTabs(m_panel.get())), m_search(new QLineEdit(m_panel.get())),
      m_empty(new QLabel(m_panel.get())), m_list(new HistoryClipList(m_panel.get())),
      m_footer(new HistoryKeysFooter(m_panel.get())) {
    m_services.trace.note(QStringLiteral("historyWindow.make"));
    QPointer<HistoryWindowController> self(this);
    connect(&m_service, &ClipboardService::changed, this, &HistoryWindowController::historyChanged);

    m_panel->keyHandler = [this](QKeyEvent& event) { return handle(event); };
    connect(m_panel.get(), &HistoryPanel::hidden, this, &HistoryWindowController::releaseRows);
    // Clicking into the search field ends the let-go state, so releasing Shift afterwards no
    // longer pastes.
    m_panel->searchPressed = [this] { endLetGo(); };
    m_panel->watchSearch(m_search);
    // The window hides as soon as it loses the keyboard. Qt can call it inactive a moment after
    // the window manager gave it the keyboard (a focus change of the window closed just before,
    // handled late on a busy machine), so the window system has the last word.
    connect(m_panel.get(), &HistoryPanel::deactivated, this, [this] {
        if (m_services.focus.holdsKeyboard(*m_panel))
            return;
        qCDebug(Log::floating()) << "the history window hides: another window has the keyboard";
        m_panel->hide();
    });

    connect(m_tabs, &HistoryTabs::tabClicked, this, [this](const std::optional<QString>& id) {
        // The strip reports a click on the chosen tab too. Switching to the same list would count
        // as navigating and redo the selection for nothing.
        if (id != m_listID)
            switchList(id);
    });
    connect(m_tabs, &HistoryTabs::fittingSizeChanged, this, &HistoryWindowController::layoutContent);

    QFont searchFont;
    searchFont.setPointSizeF(fontPoints(13));
    m_search->setFont(searchFont);
    //: The history window's search field
    m_search->setPlaceholderText(tr("Search clips"));
    m_search->setAccessibleName(tr("Search clips"));
    m_search->setObjectName(QStringLiteral("historyWindow.search"));
    // textEdited is emitted for the user's typing only, so the setText() in search() and the
    // clear() in show() do not come back in here.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { search(text); });

    m_empty->setObjectName(QStringLiteral("historyWindow.empty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(searchFont);
    QPalette quiet = m_empty->palette();
    quiet.setColor(QPalette::WindowText, Theme::color(ThemePalette::quietText(), m_empty));
    m_empty->setPalette(quiet);
    // The label is raised above the list, so without this it would take the clicks and wheel turns
    // meant for what lies under it.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_list->configureRow = [this](ClipRowView& row, const Clip& clip) { configureRow(row, clip); };
    m_list->keepDatesCurrent(m_service.clock());
    connect(m_list, &HistoryClipList::selectionChanged, this, &HistoryWindowController::selectionChanged);
    connect(m_list, &HistoryClipList::rowClicked, this, &HistoryWindowController::rowClicked);
    connect(m_list, &HistoryClipList::actionClicked, this, &HistoryWindowController::actionClicked);
    connect(m_list, &HistoryClipList::starClicked, this, &HistoryWindowController::starClicked);

    m_empty->raise();
    layoutContent();
    updateFooter();

    m_observation = m_services.settings.observe(
        QList<AnySettingKey>{Setting::clipboardHistoryWindow().erased()}, [self](const QString&) {
            if (self)
                self->registerHotKey();
        });
    registerHotKey();
    // Gets the window ready some time after the start, unless show() comes first and stops the
    // timer.
    m_prepareTimer = m_services.clock.schedule(prepareDelay, false, 0.5, [self] {
        if (self)
            self->prepare();
    });
}

HistoryWindowController::~HistoryWindowController() = default;

void HistoryWindowController::prepare() {
    // Runs at most once, and not at all after a showing: show() sets m_prepared as well. A visible
    // window is left alone because the steps below would reset its selection and empty its rows.
    if (m_prepared || m_panel->isVisible())
        return;
    m_prepared = true;
    m_search->setClearButtonEnabled(true);
    reload();
    placeWindow();
    m_list->select(m_list->clips().isEmpty() ? -1 : 0);
    // Asking for the id makes Qt create the native window now instead of at the first showing.
    m_panel->winId();
    // Painted once off screen: the style, the fonts and the rows' widgets are then ready.
    m_panel->grab();
    // The window was not shown, so no hidden() signal will come to empty the list after this trial
    // painting.
    releaseRows();
    giveBackFreedMemory();
}

// MARK: shortcut and opening

void HistoryWindowController::registerHotKey() {
    m_services.trace.note(QStringLiteral("historyWindow.registerHotKey"));
    // The old hotkey goes before any of the early returns, so turning the setting off or having no
    // key leaves none behind.
    m_hotKey.reset();
    if (!m_services.globalShortcut || !m_services.settings.value(Setting::clipboardHistoryWindow()))
        return;
    const std::optional<ShortcutKey> key = Shortcuts::currentKey(u"global.historyWindow");
    if (!key)
        return;
    // handle() compares typed keys with this letter, so that pressing the shortcut's letter again
    // steps through the open window.
    m_shortcutLetter = key->key;
    m_shortcutHoldsAlt = key->option;
    QPointer<HistoryWindowController> self(this);
    m_hotKey = std::make_unique<WaitingHotKey>(
        m_services.hotKeys, m_services.clock, QStringLiteral("global.historyWindow"), *key, [self] {
            if (!self)
                return;
            // With the window open, the shortcut moves to the next clip instead of opening it
            // again.
            if (self->m_panel->isVisible())
                self->move(1);
            else
                self->show(false, std::nullopt, self->m_services.hotKeys.pressTime());
        });
}

bool HistoryWindowController::hasHotKey() const {
    return m_hotKey && m_hotKey->isRegistered();
}

void HistoryWindowController::show(bool favorites, std::optional<bool> keysHeld, quint32 userTime) {
    // From here prepare() has nothing left to do, so its timer is stopped and a late call would
    // return at once.
    m_prepared = true;
    m_prepareTimer.stop();
    m_listID = favorites ? std::optional<QString>(ClipList::favoritesID) : std::nullopt;
    // Remembered selections and scroll offsets last for one showing only.
    m_places.clear();
    // Given at the first showing: its icon loads the icon theme, which the start need not wait for.
    m_search->setClearButtonEnabled(true);
    m_search->clear();
    m_query = SearchQuery();
    reload();
    placeWindow();

    // A caller can say whether the keys are held; without an answer the keyboard is read. Shift
    // alone decides, and the setting must also allow pasting on letting go.
    const bool held = keysHeld.value_or(heldModifiers().testFlag(Qt::ShiftModifier));
    m_holdsModifiers = held && m_services.settings.value(Setting::clipboardHistoryLetGoPastes());
    updateFooter();
    // As long as this is false, historyChanged() puts the selection on the first row, so a clip
    // that arrives just after opening becomes the selected one. Any move, search or list switch
    // sets it.
    m_navigated = false;
    select(m_list->clips().isEmpty() ? -1 : 0);

    // Recorded only when opening. On a second show() of an open window the keyboard is already
    // here, and recording again would lose the window it has to go back to.
    if (!m_panel->isVisible()) {
        m_keyBeforeOpening = {};
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QWidget* key = QApplication::activeWindow();
            if (key && key != m_panel.get())
                m_keyBeforeOpening.own = key;
        }
        // Another program's window is remembered only when none of the app's own windows was
        // active, so at most one of the two is set.
        if (!m_keyBeforeOpening.own)
            m_keyBeforeOpening.other = m_services.focus.frontmostOther();
    }
    // winId() creates the native window if there is none yet, so the window manager can be told
    // about it before it appears.
    if (m_services.windowManager)
        m_services.windowManager->prepareSticky(m_panel->winId());
    m_panel->show();
    if (m_services.windowManager)
        m_services.windowManager->requestSticky(m_panel->winId());
    m_services.focus.activateOwn(*m_panel, userTime);
    m_search->setFocus();
    watchLetGo();

    // Looks at the clipboard right away, so something copied a moment ago need not wait for the
    // monitor's next look. A change comes in through historyChanged(), which ignores a hidden
    // window, hence after the showing.
    m_service.monitor().checkNow();
    if (m_services.shell)
        m_services.shell->usage(QStringLiteral("clipboard.historyWindow"));
}

void HistoryWindowController::placeWindow() {
    // Without a display there is nothing to place the window on, and it keeps the geometry it has.
    if (m_services.displays.all().isEmpty())
        return;
    const DisplayInfo display = m_services.displays.displayUnderPointer();
    QPointF origin;
    if (display.isVirtual) {
        origin = QPointF(display.frame.center().x() - HistoryPanel::panelWidth / 2.0,
                         display.frame.center().y() - HistoryPanel::panelHeight / 2.0);
    } else {
        const QRectF area = display.windowArea();
        // 60 points above the middle.
        origin = QPointF(std::round(area.center().x() - HistoryPanel::panelWidth / 2.0),
                         std::round(area.center().y() - 200));
    }
    const QRectF frame(origin, QSizeF(HistoryPanel::panelWidth, HistoryPanel::panelHeight));
    m_panel->setGeometry(m_services.displays.coordinates().toQt(frame).toRect());
}

// MARK: the list

void HistoryWindowController::historyChanged() {
    // A hidden window has let its rows go, and the next show() reads the history afresh.
    if (!m_panel->isVisible())
        return;
    // Copied before reload() replaces the rows. A user who has navigated keeps the same clip, even
    // when new clips above it have moved its row.
    const std::optional<Clip> selected = selectedClip();
    reload();
    if (!m_navigated)
        select(m_list->clips().isEmpty() ? -1 : 0);
    else if (selected)
        selectRowOf(selected->id);
}

void HistoryWindowController::reload() {
    // The focused action is an index into one clip's actions and means nothing for the new rows.
    m_focusedAction.reset();
    m_list->setFocusedAction(std::nullopt);
    const ClipHistory& history = m_service.history();
    // The list shown may have been deleted in the meantime; the window then falls back to History.
    if (m_listID && !history.list(*m_listID))
        m_listID.reset();
    // At once: keys typed after a letter act on the rows that letter found.
    m_list->setClips(m_filter.matches(history, m_query, m_listID));

    // The tabs follow the history and the list shown, not the search.
    const std::pair shownFor{history.revision(), m_listID};
    if (m_tabsShownFor != shownFor) {
        m_tabsShownFor = shownFor;
        QList<HistoryTabs::Tab> tabs;
        //: Clipboard: the tab with everything copied
        tabs.append({std::nullopt, tr("History"), int(history.clips().size())});
        for (const ClipList& list : history.lists()) {
            //: Clipboard: the tab with the clips kept
            const QString title = list.isFavorites() ? tr("Favorites") : list.name;
            tabs.append({list.id, title, int(history.count(list.id))});
        }
        m_tabs->show(tabs, m_listID);
        placeTabs();
    }

    // The search is checked first: an empty result inside Favorites is reported as no match, not
    // as having no favorites.
    if (!m_query.isEmpty())
        //: A search found nothing
        m_empty->setText(tr("No matches"));
    else if (!m_listID)
        m_empty->setText(tr("Nothing copied yet."));
    else if (*m_listID == ClipList::favoritesID)
        m_empty->setText(tr("No favorites yet.\nClick a clip’s star to keep it here."));
    else
        m_empty->setText(tr("Nothing in this list yet."));
    m_empty->setVisible(m_list->clips().isEmpty());
}

// A hidden window holds no clips: every showing loads its rows anew, and rows kept meanwhile would
// hold a second copy of the history's records (and the texts of clips it let go) once it changes.
void HistoryWindowController::releaseRows() {
    m_list->setClips({});
    m_filter.forget();
}

void HistoryWindowController::layoutContent() {
    const int width = m_panel->width();
    const int height = m_panel->height();
    placeTabs();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the strip at 14
    // and 30 high, bottom() is 43, so the search field starts at 54 and ends at 80. In a window
    // 520 high the list then runs from 88 to 480, and the footer from 484 to the lower edge.
    const int searchTop = m_tabs->geometry().bottom() + 1 + 10;
    m_search->setGeometry(14, searchTop, width - 28, 26);
    const int searchBottom = searchTop + 26;
    const int footerTop = height - 36;
    m_list->setGeometry(6, searchBottom + 8, width - 12, std::max(footerTop - (searchBottom + 8) - 4, 0));
    m_empty->setGeometry(40, searchBottom + 70, width - 80, 60);
    m_footer->setGeometry(0, footerTop, width, 36);
}

void HistoryWindowController::placeTabs() {
    const int width = m_panel->width();
    // Has to be set before fittingSize(), which uses it to drop the counts and cut the widths. In
    // a window 480 wide it is 452, and a strip 300 wide is placed at x = 90.
    m_tabs->maximumWidth = width - 28;
    const QSize size = m_tabs->fittingSize();
    m_tabs->setGeometry(int(std::lround((width - size.width()) / 2.0)), 14, size.width(), size.height());
}

void HistoryWindowController::switchList(const std::optional<QString>& listID) {
    // Choosing a list counts as navigating, so later history changes keep the selected clip
    // instead of jumping to the first row.
    m_navigated = true;
    const std::optional<Clip> selected = selectedClip();
    // Saved under the old list before m_listID changes and reload() replaces the rows. The clip is
    // kept by id, because its row may differ when the user comes back.
    m_places.insert(placeKey(m_listID),
                    Place{selected ? std::optional(selected->id) : std::nullopt, m_list->scrollOffset()});
    m_listID = listID;
    reload();
    // Uses m_listID rather than the argument, since reload() may have reset it to History.
    const auto place = m_places.constFind(placeKey(m_listID));
    if (place != m_places.cend() && place->clip) {
        const auto& clips = m_list->clips();
        const auto found = std::find_if(clips.begin(), clips.end(),
                                        [&](const Clip& clip) { return clip.id == *place->clip; });
        if (found != clips.end()) {
            // The list may have become shorter since the offset was saved, so it is limited to
            // what can still be scrolled. Rows that all fit give a limit of 0.
            const int most = std::max(m_list->contentHeight() - m_list->visibleHeight(), 0);
            m_list->setScrollOffset(std::clamp(place->offset, 0, most));
            select(found - clips.begin());
            return;
        }
    }
    select(m_list->clips().isEmpty() ? -1 : 0);
}

void HistoryWindowController::switchList(int step) {
    QList<std::optional<QString>> ids{std::nullopt};
    for (const ClipList& list : m_service.history().lists())
        ids << list.id;
    const qsizetype count = ids.size();
    // A list that is no longer there counts as History, the first entry.
    const qsizetype at = std::max<qsizetype>(ids.indexOf(m_listID), 0);
    // In C++ the remainder of a negative number is negative, so count is added before the second
    // %. With three lists, one step back from index 0 gives -1, then 2; one step on from index 2
    // gives 0.
    switchList(ids.at(((at + step) % count + count) % count));
}

void HistoryWindowController::search(const QString& text) {
    if (m_search->text() != text)
        m_search->setText(text);
    m_query = SearchQuery(text);
    // Once the user types, Shift is needed for capital letters, and letting it go must not paste.
    // Clearing the field leaves the state as it is.
    if (!text.isEmpty() && m_holdsModifiers)
        endLetGo();
    m_navigated = true;
    reload();
    select(m_list->clips().isEmpty() ? -1 : 0);
}

void HistoryWindowController::select(qsizetype row) {
    m_list->select(row);
}

void HistoryWindowController::move(int step) {
    const qsizetype count = m_list->clips().size();
    if (count == 0)
        return;
    m_navigated = true;
    // No selection counts as row 0. The row wraps at both ends as in switchList(): of 5 rows, one
    // down from row 4 is row 0 and one up from row 0 is row 4.
    const qsizetype current = std::max<qsizetype>(m_list->selectedRow(), 0);
    const qsizetype row = ((current + step) % count + count) % count;
    select(row);
    A11y::announce(ClipRowView::accessibilityLabel(m_list->clips().at(row)));
}

std::optional<Clip> HistoryWindowController::selectedClip() const {
    const qsizetype row = m_list->selectedRow();
    if (row < 0 || row >= m_list->clips().size())
        return std::nullopt;
    // Returns a copy, which callers rely on: paste() still uses the clip after close() has emptied
    // the list.
    return m_list->clips().at(row);
}

bool HistoryWindowController::selectRowOf(const QString& clipID) {
    const auto& clips = m_list->clips();
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (clips.at(i).id == clipID) {
            select(i);
            return true;
        }
    }
    return false;
}

void HistoryWindowController::selectionChanged() {
    // Another clip can have other actions, so the index chosen on the old row is dropped.
    m_focusedAction.reset();
    showActions();
}

void HistoryWindowController::showActions() {
    m_list->setFocusedAction(m_focusedAction);
}

// The window always shows what clips hold, whatever the column's choice to hide them.
void HistoryWindowController::configureRow(ClipRowView& row, const Clip& clip) {
    row.configure(clip, false, m_service, m_service.now());
    row.setHoverActions(pasteActions(clip));
}

// MARK: footer and the let-go rule

void HistoryWindowController::updateFooter() {
    PasteDriver* driver = m_services.paste;
    // Permission to paste matters only if the app is to paste into the front window at all.
    const bool canPaste = driver && (driver->isAllowed() || !m_services.pastesIntoFront);
    m_footer->update(m_holdsModifiers, canPaste, driver != nullptr);
}

void HistoryWindowController::endLetGo() {
    // Safe to call at any time; without the let-go state the timer and the footer are left alone.
    if (!m_holdsModifiers)
        return;
    m_holdsModifiers = false;
    m_letGoTimer.stop();
    updateFooter();
}

Qt::KeyboardModifiers HistoryWindowController::heldModifiers() const {
    // queryKeyboardModifiers() asks the window system for the keys held now, whereas
    // keyboardModifiers() only reflects events already received. That matters here, because the
    // release may have gone to another window.
    return m_services.heldModifiers ? m_services.heldModifiers() : QGuiApplication::queryKeyboardModifiers();
}

// Shift can be let go before the window has the keyboard, and then no key event tells of it:
// the keyboard is also read now and then while the let-go state lasts.
void HistoryWindowController::watchLetGo() {
    m_letGoTimer.stop();
    if (!m_holdsModifiers)
        return;
    QPointer<HistoryWindowController> self(this);
    m_letGoTimer = m_services.clock.schedule(letGoInterval, true, 0, [self] {
        if (!self)
            return;
        // The timer repeats, so it has to stop itself once the state has ended or the window is
        // hidden. Otherwise it would go on and could paste from a window no longer shown.
        if (!self->m_holdsModifiers || !self->m_panel->isVisible()) {
            self->m_letGoTimer.stop();
            return;
        }
        // Does the same as the key release in handle(). Whichever notices first closes the window,
        // and close() stops this timer.
        if (!self->heldModifiers().testFlag(Qt::ShiftModifier))
            self->paste(self->focusedActionID());
    });
}

// MARK: keys

bool HistoryWindowController::handle(QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (event.type() == QEvent::KeyRelease) {
        // A key held down can produce releases marked as auto-repeat; those do not mean that the
        // user let go.
        if (event.key() != Qt::Key_Shift || !m_holdsModifiers || event.isAutoRepeat())
            return false;
        paste(focusedActionID());
        return true;
    }
    if (event.type() != QEvent::KeyPress)
        return false;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    switch (event.key()) {
    case Qt::Key_Up:
        move(-1);
        return true;
    case Qt::Key_Down:
        move(1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event.key() == Qt::Key_Left ? -1 : 1;
        if (ctrl) {
            switchList(step);
            return true;
        }
        // False when the clip has no actions, so the arrow key still moves the cursor in the
        // search field.
        return moveAction(step);
    }
    case Qt::Key_Tab:
    // Tab pressed with Shift held arrives as Key_Backtab. Both go forward, so Tab works the same
    // while Shift is still down from the shortcut.
    case Qt::Key_Backtab:
        switchList(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt) {
            const std::optional<Clip> clip = selectedClip();
            // For a clip with only one form otherFormatting() gives nothing, and Alt+Return pastes
            // like plain Return.
            paste(clip ? otherFormatting(*clip) : std::nullopt);
        } else {
            paste(focusedActionID());
        }
        return true;
    case Qt::Key_Escape:
        // The first Escape clears the search, the next one closes the window.
        if (!m_search->text().isEmpty())
            search(QString());
        else
            close();
        return true;
    default:
        break;
    }
    // With "v" as the letter, Ctrl+V steps down the list, and so does Shift+V during the let-go
    // state. Once that state has ended, Shift+V reaches the search field as a capital letter.
    if (keyLetter(event) == m_shortcutLetter &&
        (ctrl || (m_holdsModifiers && modifiers.testFlag(Qt::ShiftModifier)))) {
        // Alt moves up, unless the shortcut itself holds it.
        move(alt && !m_shortcutHoldsAlt ? -1 : 1);
        return true;
    }
    return false;
}

// MARK: paste actions

std::optional<QString> HistoryWindowController::otherFormatting(const Clip& clip) const {
    // Only rich text can be pasted in two ways. The result is the opposite of the setting: with
    // plain pasting as the default it offers "formatted", otherwise "plain".
    if (clip.kind != ClipKind::richText)
        return std::nullopt;
    return m_services.settings.value(Setting::clipboardPastePlain()) ? QStringLiteral("formatted")
                                                                     : QStringLiteral("plain");
}

QList<ClipRowAction> HistoryWindowController::pasteActions(const Clip& clip) const {
    QList<ClipRowAction> actions;
    const QString keys = QStringLiteral("Alt+Return");
    if (const auto formatting = otherFormatting(clip)) {
        if (*formatting == u"formatted")
            actions.append({*formatting, ClipActionButton::formattedTitle(),
                            tr("Paste with formatting (Alt+Return or Alt-click)"), keys});
        else
            actions.append({*formatting, ClipActionButton::plainTitle(),
                            tr("Paste without formatting (Alt+Return or Alt-click)"), keys});
    }
    if (const auto colour = clip.swatchColor()) {
        for (ColorFormat format : writtenColorFormats()) {
            // A format that has no text for this colour gets no button. The id is the format's raw
            // value, which paste() turns back into a ColorFormat.
            if (const auto text = ColorText::text(*colour, format))
                //: History window: hover button that pastes a color written another way, such as
                //: “rgb(255, 87, 51)”
                actions.append({rawValue(format), name(format), tr("Paste as %1").arg(*text), std::nullopt});
        }
    }
    return actions;
}

std::optional<QString> HistoryWindowController::focusedActionID() const {
    const std::optional<Clip> clip = selectedClip();
    if (!clip || !m_focusedAction)
        return std::nullopt;
    // The actions are built again from the selected clip, and an index outside them counts as no
    // action, which means an ordinary paste.
    const QList<ClipRowAction> actions = pasteActions(*clip);
    if (*m_focusedAction < 0 || *m_focusedAction >= actions.size())
        return std::nullopt;
    return actions.at(*m_focusedAction).id;
}

bool HistoryWindowController::moveAction(int step) {
    const std::optional<Clip> clip = selectedClip();
    if (!clip)
        return false;
    const qsizetype count = pasteActions(*clip).size();
    if (count == 0)
        return false;
    // No focused action counts as -1, so Right goes to action 0 and Left from action 0 clears the
    // focus. At the far end it stops instead of wrapping: of 3 actions, Right on index 2 gives 3,
    // cut back to 2.
    const int position = m_focusedAction.value_or(-1) + step;
    if (position < 0)
        m_focusedAction.reset();
    else
        m_focusedAction = std::min<int>(position, int(count - 1));
    showActions();
    return true;
}

// MARK: rows

void HistoryWindowController::rowClicked(const QString& clipID) {
    // The clip may have left the list by the time the click is handled; then nothing is pasted.
    if (!selectRowOf(clipID))
        return;
    const std::optional<Clip> clip = selectedClip();
    paste(heldModifiers().testFlag(Qt::AltModifier) && clip ? otherFormatting(*clip) : std::nullopt);
}

void HistoryWindowController::actionClicked(const QString& clipID, const QString& actionID) {
    if (!selectRowOf(clipID))
        return;
    paste(actionID);
}

void HistoryWindowController::starClicked(const QString& clipID) {
    const std::optional<Clip> clip = m_service.history().clip(clipID);
    if (!clip)
        return;
    const qsizetype row = m_list->selectedRow();
    // The service's change reaches historyChanged(), which keeps the clip selected; here the
    // selection stays at the row instead.
    const bool navigated = m_navigated;
    m_navigated = true;
    m_service.setFavorite(clipID, !clip->isKept());
    // Put back, so that clicking a star does not by itself count as navigating.
    m_navigated = navigated;
    reload();
    // Taking the star from the last of 5 favorites leaves 4 rows, and min(4, 3) selects the new
    // last one. An empty list gives -1, no selection.
    select(std::min(row, m_list->clips().size() - 1));
}

// MARK: closing and pasting

void HistoryWindowController::close() {
    // The window hides itself whenever it loses the keyboard, so a shown window has it.
    const bool hadKeyboard = m_panel->isVisible();
    m_letGoTimer.stop();
    // Hiding makes the panel emit hidden(), which empties the list through releaseRows(). Whatever
    // is needed from the selection must be read before this call.
    m_panel->hide();
    // Cleared before giveKeyboardBack() sets it, so a target from an earlier closing cannot
    // receive this paste.
    m_pasteTarget = {};
    if (hadKeyboard)
        giveKeyboardBack();
    m_keyBeforeOpening = {};
}

void HistoryWindowController::giveKeyboardBack() {
    // Tries the app's own earlier window first, then the other program's. The target is recorded
    // only where the keyboard was handed over; without one pasteTargetActive() stays false and
    // nothing is pasted.
    if (m_keyBeforeOpening.own && m_keyBeforeOpening.own->isVisible()) {
        m_services.focus.activateOwn(*m_keyBeforeOpening.own);
        m_pasteTarget.own = m_keyBeforeOpening.own;
        return;
    }
    if (m_keyBeforeOpening.other && m_services.focus.activate(*m_keyBeforeOpening.other)) {
        m_pasteTarget.other = m_keyBeforeOpening.other;
        return;
    }
    // Another window of the app is in front and may keep the keyboard; only otherwise does the app
    // step back.
    if (m_services.focus.ownProcessFrontmost())
        return;
    m_services.focus.deactivate();
}

bool HistoryWindowController::pasteTargetActive() const {
    if (m_pasteTarget.own)
        return m_pasteTarget.own->isActiveWindow();
    if (m_pasteTarget.other)
        return m_services.focus.frontmostOther() == m_pasteTarget.other;
    return false;
}

void HistoryWindowController::paste(const std::optional<QString>& actionID) {
    // Must come before close(), which empties the rows the selection is read from. The window
    // closes even when there is nothing to paste.
    const std::optional<Clip> clip = selectedClip();
    close();
    if (!clip)
        return;
    // The setting is the default, and the "plain" and "formatted" actions override it for this
    // paste only. Any other id is read as a colour format.
    bool plain = m_services.settings.value(Setting::clipboardPastePlain());
    std::optional<ColorFormat> format;
    if (actionID == u"plain") {
        plain = true;
    } else if (actionID == u"formatted") {
        plain = false;
    } else if (actionID) {
        format = enumFromRawValue<ColorFormat>(*actionID);
    }
    // Each paste takes a new number, and the callbacks below compare theirs with the current one.
    // If a second clip is chosen while the first is still waiting, the first finds 2 instead of 1
    // and stops, so only the later clip is pasted.
    const quint64 generation = ++m_pasteGeneration;
    m_pasteWaiting = false;
    m_pasteTimer.stop();
    await<bool>(
        m_service.putBack(clip->id, plain, format), this, [this, generation](std::optional<bool> done) {
            // Where the app does not paste by itself, or may not, the work ends here with the clip
            // on the clipboard for the user to paste.
            if (!done || !*done || !m_services.pastesIntoFront)
                return;
            PasteDriver* driver = m_services.paste;
            if (!driver || !driver->isAllowed())
                return;
            if (generation != m_pasteGeneration)
                return;
            // Counted from the moment the clip is on the clipboard, not from the key press, so a
            // slow putBack() does not use up the waiting time.
            const double deadline = m_services.clock.now() + handBackWait;
            m_pasteWaiting = true;
            m_pasteTimer = m_services.clock.schedule(pasteDelay, false, 0, [this, generation, deadline] {
                pasteWhenTargetActive(generation, deadline);
            });
        });
}

void HistoryWindowController::pasteWhenTargetActive(quint64 generation, double deadline) {
    if (generation != m_pasteGeneration)
        return;
    // The paste goes to whatever is in front, so it waits until that is the window the keyboard
    // was given back to. Pasting earlier could put the text into the wrong one.
    if (pasteTargetActive()) {
        m_pasteWaiting = false;
        m_services.paste->pasteIntoFront();
        return;
    }
    // Gives up when the next look would come after the deadline. With an interval of 0.05 and a
    // deadline of 10, a look at 9.95 allows one more at 10, and the look at 10 is the last. The
    // tiny addition keeps rounding errors from dropping that last look.
    if (m_services.clock.now() + letGoInterval > deadline + 1e-9) {
        m_pasteWaiting = false;
        qCInfo(Log::paste()) << "the clip stays on the clipboard: the window given the keyboard back did not "
                                "become active";
        return;
    }
    m_pasteTimer = m_services.clock.schedule(letGoInterval, false, 0, [this, generation, deadline] {
        pasteWhenTargetActive(generation, deadline);
    });
}

} // namespace brindlet
