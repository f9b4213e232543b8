/*
 * Connects the clipboard history to the column that shows it. Every redraw takes one path:
 * refresh() starts a search for the selected tab and the search text, and the filter's found
 * signal brings the clips to show(), which fills the view. Actions from menus, drops and dialogs
 * change the history and then call changed(), or go through a method of the service. Deleted clips
 * wait in m_deleted so that undo() can put them back, and m_redoable holds the ids of those put
 * back. Menus and callbacks reach the controller through a QPointer, since they may outlive it.
 */
#include "app/Clipboard/ClipboardController.h"

#include "app/Clipboard/ClipActionButton.h"
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipTableView.h"
#include "app/Clipboard/ClipboardColumnView.h"
#include "app/Clipboard/ClipboardReader.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/NewFavoriteForm.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppShell.h"
#include "app/Kit/ClosureMenuItem.h"
#include "app/Look/Theme.h"
#include "core/Clipboard/ColorFormat.h"
#include "core/Clipboard/ColorText.h"
#include "core/Continuation.h"
#include "core/Look/ThemePalette.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/SearchQuery.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace brindlet {
namespace {

const QColor systemOrange(255, 149, 0);
const QColor systemGreen(52, 199, 89);

QString quoted(const QString& name) {
    return QStringLiteral("“%1”").arg(name);
}

// The raw string serves as the form's id in the copy actions and menus; colorFormat() below turns
// it back into the format when use() receives it.
QString rawValue(ColorFormat format) {
    for (const auto& [value, raw] : SettingEnumCases<ColorFormat>::cases) {
        if (value == format)
            return QString::fromLatin1(raw);
    }
    return {};
}

// No form, or one that names no color format, gives nullopt.
std::optional<ColorFormat> colorFormat(const std::optional<QString>& form) {
    if (!form)
        return std::nullopt;
    for (const auto& [value, raw] : SettingEnumCases<ColorFormat>::cases) {
        if (QLatin1String(raw) == *form)
            return value;
    }
    return std::nullopt;
}

} // namespace

// The view is created without a parent; whoever shows it may give it one, which the destructor
// takes into account. The connections are made before the closing refresh(), so that the first
// search result already finds its way to show().
ClipboardController::ClipboardController(const Services& services)
    : m_service(services.service), m_settings(services.settings), m_dialogs(services.dialogs),
      m_shell(services.shell), m_handOff(services.handOff), m_showSettings(services.showSettings),
      m_view(new ClipboardColumnView) {
    m_view->setController(this);
    connect(&m_filter, &ClipFilter::found, this, &ClipboardController::show);
    connect(&m_service, &ClipboardService::changed, this, [this] { refresh(); });
    connect(&m_service, &ClipboardService::historyEmptied, this, [this] { forgetDeleted(); });
    m_observations.push_back(
        m_settings.observe(QList<AnySettingKey>{Setting::clipboardHideClips().erased(),
                                                Setting::clipboardAccessCardDismissed().erased()},
                           [this](const QString&) {
                               refresh();
                               // The header depends on the setting directly, through the button
                               // that reveals the clips. It is renewed here too because the search
                               // started by refresh() may deliver its result later.
                               headerChanged();
                           }));
    if (services.events) {
        connect(services.events, &AppEvents::panelClosed, this, [this] {
            if (!m_revealsAll)
                return;
            // Revealing the clips lasts only until the panel closes, so the next opening starts
            // with them hidden again.
            m_revealsAll = false;
            refresh();
            headerChanged();
        });
    }
    refresh();
}

ClipboardController::~ClipboardController() {
    // The view may sit in a card that goes later; it must not call back into this controller.
    m_view->setController(nullptr);
    // Without a parent nothing else would free the view. Inside a parent its deletion waits for
    // the event loop, so that an event it is still handling can finish.
    if (!m_view->parent())
        delete m_view;
    else
        m_view->deleteLater();
}

QWidget* ClipboardController::view() {
    return m_view;
}

QDateTime ClipboardController::now() const {
    return m_service.now();
}

QString ClipboardController::title() const {
    //: The name of the Clipboard column
    return tr("Clipboard");
}

// The History tab has an id like the others but is not a list: nothing can be dropped on it,
// renamed in it or added to it by hand.
bool ClipboardController::isList(const QString& tab) const {
    return tab != QLatin1String(historyTab) && m_service.history().list(tab).has_value();
}

// The stored tab may name a list that no longer exists; History then takes its place. The result
// therefore always holds a value, and the other methods dereference it without a test.
std::optional<QString> ClipboardController::selectedTab() const {
    const QString stored = m_settings.value(Setting::clipboardSelectedTab());
    return isList(stored) ? stored : QString::fromLatin1(historyTab);
}

// History comes first, then the lists in their stored order. Favorites is recognised by its id and
// gets a translated title, while the other lists show the name they were given.
QList<HeaderTab> ClipboardController::tabs() const {
    //: Clipboard: the tab with everything copied
    QList<HeaderTab> tabs{{QString::fromLatin1(historyTab), tr("History"), QStringLiteral("clock"),
                           tr("Everything you copied")}};
    for (const ClipList& list : m_service.history().lists()) {
        if (list.id == ClipList::favoritesID)
            //: Clipboard: the tab with the clips kept
            tabs.append({list.id, tr("Favorites"), QStringLiteral("star"), tr("Clips you keep")});
        else
            tabs.append({list.id, list.name, QStringLiteral("list.bullet"), list.name});
    }
    return tabs;
}

void ClipboardController::selectTab(const QString& id) {
    // Choosing the tab that is already open switches the detail view of the current clip on or
    // off. Code that only wants a tab open must therefore compare first, as showNewFavorite does.
    if (id == selectedTab()) {
        m_showsDetail = !m_showsDetail;
        refresh();
    } else {
        ClipListView* list = m_view->listView();
        // Must come before the setting is written: selectedTab() reads that setting, and
        // afterwards the old tab's offset would be stored under the new tab.
        m_scrollOffsets.insert(*selectedTab(), list->scrollOffset());
        m_settings.set(Setting::clipboardSelectedTab(), id);
        m_showsDetail = false;
        refresh();
        // The list gets its final size before the remembered offset is applied. A tab that has not
        // been left before starts at 0.
        m_view->layoutNow();
        list->setScrollOffset(m_scrollOffsets.value(id, 0));
    }
    headerChanged();
    usage(QStringLiteral("clipboard.tab"));
}

void ClipboardController::moveTab(const QString& id, int index) {
    // The index counts the tabs with History at 0, while the history counts only its lists. Tab
    // position 3 is list position 2, and position 0, in front of History, becomes list position 0.
    m_service.history().moveList(id, std::max(0, index - 1));
    changed();
    usage(QStringLiteral("clipboard.tabMoved"));
}

// The caller owns the menu, and the menu owns its actions. Rename and Delete appear only for the
// user's own lists; on History and Favorites the menu offers nothing but a new list.
std::unique_ptr<QMenu> ClipboardController::menu(const QString& tabId) {
    auto menu = std::make_unique<QMenu>();
    if (tabId != ClipList::favoritesID && isList(tabId)) {
        const QString name = m_service.history().list(tabId)->name;
        // The menu may still be open when the controller goes, so its actions hold a guarded
        // pointer and do nothing once that is null.
        QPointer<ClipboardController> self(this);
        //: Clipboard tab menu: renames one of your lists
        menu->addAction(new ClosureMenuItem(
            tr("Rename…"),
            [self, tabId] {
                if (self)
                    self->askRenameList(tabId);
            },
            menu.get()));
        //: Clipboard tab menu: removes one of your lists; the value is its name
        menu->addAction(new ClosureMenuItem(
            tr("Delete %1…").arg(quoted(name)),
            [self, tabId] {
                if (self)
                    self->confirmRemoveList(tabId);
            },
            menu.get()));
        menu->addSeparator();
    }
    QPointer<ClipboardController> self(this);
    menu->addAction(new ClosureMenuItem(
        newTabTitles()->menu,
        [self] {
            if (self)
                self->askNewList();
        },
        menu.get()));
    return menu;
}

std::optional<ColumnContent::NewTabTitles> ClipboardController::newTabTitles() const {
    //: Clipboard: the tooltip of + after the tabs, which makes a list of clips of your own
    const QString button = tr("New List");
    //: Clipboard menu item: makes a list of clips of your own, a tab beside Favorites
    const QString menu = tr("New List…");
    return NewTabTitles{button, menu};
}

ColumnContent::TabNames ClipboardController::tabNames() const {
    //: Accessibility: the tabs in the Clipboard header (History, Favorites and your lists)
    const QString group = tr("Lists");
    //: Clipboard: the tooltip of the open tab when only it shows in a narrow column
    const QString choose = tr("Choose a list");
    return {group, choose};
}

void ClipboardController::newTab(QWidget*) {
    askNewList();
}

QStringList ClipboardController::tabDropTypes() const {
    return {QString::fromLatin1(ClipListView::clipType)};
}

// The one test behind both the drag cursor and the drop, so the two agree. It gives the clip's id
// only when the drop would change something: the tab must be a list, the data must carry a clip
// id, and the history must still have that clip.
std::optional<QString> ClipboardController::droppedClip(const DraggingInfo& info,
                                                        const std::optional<QString>& tab,
                                                        QString* listID) const {
    if (!tab || !isList(*tab) || !info.mimeData)
        return std::nullopt;
    const QString type = QString::fromLatin1(ClipListView::clipType);
    if (!info.mimeData->hasFormat(type))
        return std::nullopt;
    const QString id = QString::fromUtf8(info.mimeData->data(type));
    const auto clip = m_service.history().clip(id);
    if (!clip)
        return std::nullopt;
    *listID = *tab;
    // A clip that already lies in this list gives nullopt, so dropping it there is refused.
    return clip->keptIn() == *tab ? std::nullopt : std::optional<QString>(id);
}

Qt::DropAction ClipboardController::tabDropOperation(const DraggingInfo& info,
                                                     const std::optional<QString>& tab) {
    QString listID;
    return droppedClip(info, tab, &listID) ? Qt::MoveAction : Qt::IgnoreAction;
}

// The check is made again at the drop, because the clip may have gone since the drag was last over
// the tab.
bool ClipboardController::dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) {
    QString listID;
    const auto id = droppedClip(info, tab, &listID);
    if (!id)
        return false;
    m_service.history().keep(*id, listID, now());
    changed();
    usage(QStringLiteral("clipboard.droppedOnTab"));
    return true;
}

QWidget* ClipboardController::preferredFocusWidget() const {
    return m_view->listView()->tableView();
}

// Only starts the search; the view changes in show(). On the History tab no list id is passed,
// which also covers a stored tab whose list is gone.
void ClipboardController::refresh() {
    const QString tab = *selectedTab();
    const std::optional<QString> listID = isList(tab) ? std::optional<QString>(tab) : std::nullopt;
    // A large search leaves the view as it was until its result comes.
    m_filter.search(m_service.history(), SearchQuery(m_searchText), listID);
}

void ClipboardController::show(const QList<Clip>& clips) {
    const ClipHistory& history = m_service.history();
    const auto current = history.current();
    // Clips are hidden when the setting asks for it and the user has not revealed them for the
    // time being.
    const bool hides = m_settings.value(Setting::clipboardHideClips()) && !m_revealsAll;
    // Dragging rows into a new order makes sense only in a list shown whole: among search results
    // a row's position is not its position in the list.
    const bool reorders = isList(*selectedTab()) && m_searchText.isEmpty();
    m_view->listView()->show(clips, current ? std::optional<QString>(current->id) : std::nullopt, hides,
                             reorders);
    // One banner serves three problems, the most pressing first: a failed save, then a history
    // kept only in memory, then a damaged file that was set aside. ClipboardColumnView::retrySave
    // tests them in the same order to decide what a click does, so change both together.
    if (const auto problem = m_service.saveProblem()) {
        m_view->showSaveWarning(tr("The clipboard history could not be saved."),
                                tr("Try Again") + QLatin1Char('\n') + *problem);
    } else if (m_service.keptInMemoryOnly()) {
        m_view->showSaveWarning(
            tr("The clipboard history is kept in memory only."),
            tr("Its file is damaged and could not be set aside, so it is not written over. "
               "What you copy now is gone when Brindlet quits."));
    } else if (const auto& setAside = m_service.setAside()) {
        showSetAside(*setAside);
    } else {
        m_view->hideSaveWarning();
    }
    // Whether the list is empty is judged by the clips found, not by the whole history, so a
    // search without a match gets its message too.
    m_view->setStateText(emptyMessage(clips.isEmpty()));
    m_view->showDetail(m_showsDetail ? current : std::nullopt, m_service);
    // Comes after the banner, the state text and the detail view are set, because the layout reads
    // the banner's and the label's state to divide the space.
    m_view->layoutNow();
    headerChanged();
}

void ClipboardController::showSetAside(const ClipStore::SetAside& setAside) {
    // The plural form of tr() takes an int, so a larger count is capped instead of wrapping round
    // to a negative number.
    const int count = int(std::min<qsizetype>(setAside.recovered, std::numeric_limits<int>::max()));
    QString title;
    QString recovered;
    if (count == 0) {
        //: Clipboard column: the stored history was damaged (for example cut short by a full disk)
        title = tr("The clipboard history could not be read.");
        recovered = tr("No clips could be recovered from it.");
    } else if (count == 1) {
        // The singular holds also where no catalogue is installed.
        //: Clipboard column: the stored history was damaged, and one clip was read back from it
        title = tr("History damaged: 1 clip recovered");
        recovered = tr("1 clip was recovered from it.");
    } else {
        //: Clipboard column: the stored history was damaged, and %n clips were read back from it
        title = tr("History damaged: %n clips recovered", nullptr, count);
        recovered = tr("%n clips were recovered from it.", nullptr, count);
    }
    QString path = QDir(setAside.folder).filePath(setAside.name);
    const QString home = QDir::homePath();
    // The slash is part of the test so that only whole folder names match: with the home folder
    // /home/me, “/home/me/a.json” becomes “~/a.json”, while “/home/me2/a.json” stays as it is.
    if (path.startsWith(home + u'/'))
        path = u'~' + path.mid(home.size());
    // The tooltip names the file and the number of clips. The detail keeps its %1 unfilled,
    // because the column view puts the path in only when it knows how much of it fits. Both values
    // of the tooltip go into one arg() call, so a percent sign in the file name is not taken for a
    // placeholder.
    m_view->showSaveWarning(
        title,
        //: %1 is a file name in the Clipboard folder of the data folder; %2 says how many clips came back
        tr("It was set aside as “%1”. %2 Click to dismiss.").arg(setAside.name, recovered),
        //: Clipboard column: the second line of the notice of a damaged history; %1 is where the damaged
        //: file lies now, such as ~/.local/share/Brindlet/Clipboard/history.damaged-2026-03-15T09-05-07Z.json
        tr("Set aside as %1"), path);
}

std::optional<QString> ClipboardController::emptyMessage(bool isEmpty) const {
    if (!isEmpty)
        return std::nullopt;
    // A search is tested first: when one is on, an empty result says nothing about whether the tab
    // itself has clips.
    if (!m_searchText.isEmpty())
        //: A search found nothing
        return tr("No matches");
    const QString tab = *selectedTab();
    if (tab == ClipList::favoritesID)
        return tr("No favorites yet. Click a clip’s star, or + to make one.");
    if (isList(tab))
        return tr("Nothing in this list yet. Drag a clip onto its tab, or right-click one to add it.");
    const ClipHistory& history = m_service.history();
    // A limit of 0 means that the history is turned off. Clips may still be in it then, and in
    // that case no message is shown.
    if (history.limit() == 0)
        return history.clips().isEmpty()
                   ? std::optional<QString>(tr("The history is off (Settings → Clipboard)."))
                   : std::nullopt;
    // Tested after the limit, so a history the user turned off is reported as off even where
    // copies cannot be watched.
    if (!m_service.canWatch())
        //: Clipboard column: the desktop (native Wayland) shows no other application's copies
        return tr("Capture is off on this desktop");
    if (history.clips().isEmpty())
        return tr("Nothing copied yet. Everything you copy shows here.");
    return std::nullopt;
}

// Describes the header afresh for the present state: the status pill always, the reveal button
// only while the setting hides clips, and the add button only on a list. Whatever changes one of
// these must lead to headerChanged().
QList<HeaderButton> ClipboardController::buttons() const {
    QPointer<const ClipboardController> self(this);
    HeaderButton status;
    status.id = QStringLiteral("clipboard.status");
    status.symbol = QStringLiteral("pause.circle");
    // Paused is tested before the limit, as in statusClicked(), so that the pill's text matches
    // what a click on it does.
    if (m_service.isPaused()) {
        //: Clipboard header pill: copies are not kept for now
        status.pill = HeaderButton::Pill{tr("Paused"), systemOrange, systemOrange};
        status.tooltip = tr("Paused: copies are not kept. Click to keep them again.");
    } else if (m_service.history().limit() != 0) {
        //: Clipboard header pill: copies are being kept
        status.pill = HeaderButton::Pill{tr("Keeping"), std::nullopt, systemGreen};
        status.tooltip =
            tr("Keeping what you copy. Click to pause until you click again or Brindlet restarts.");
    } else {
        const QColor quiet = Theme::color(ThemePalette::quietText(), nullptr);
        //: Clipboard header pill: the history is turned off
        status.pill = HeaderButton::Pill{tr("Off"), quiet, quiet};
        status.tooltip = tr("The history is off (Settings → Clipboard).");
    }
    status.title = status.pill->text;
    // This method is const, but the buttons it returns change the controller when clicked.
    auto* mutableSelf = const_cast<ClipboardController*>(this);
    QPointer<ClipboardController> target(mutableSelf);
    status.kind = HeaderButton::Action{[target](QWidget*) {
        if (target)
            target->statusClicked();
    }};
    QList<HeaderButton> buttons{status};
    if (m_settings.value(Setting::clipboardHideClips())) {
        HeaderButton reveal;
        reveal.id = QStringLiteral("clipboard.reveal");
        reveal.isOn = m_revealsAll;
        reveal.symbol = m_revealsAll ? QStringLiteral("eye.slash") : QStringLiteral("eye");
        reveal.title = m_revealsAll ? tr("Hide Clips") : tr("Show All Clips");
        reveal.tooltip =
            m_revealsAll ? tr("Blur the clips again") : tr("Show every clip until the panel closes");
        reveal.kind = HeaderButton::Action{[target](QWidget*) {
            if (!target)
                return;
            // No call to headerChanged() is needed here: show() makes it once the search started
            // by refresh() delivers its result, and the button's symbol and title then follow.
            target->m_revealsAll = !target->m_revealsAll;
            target->refresh();
        }};
        buttons.append(reveal);
    }
    const QString tab = *selectedTab();
    if (isList(tab)) {
        HeaderButton add;
        add.symbol = QStringLiteral("plus");
        if (tab == ClipList::favoritesID) {
            add.id = QStringLiteral("clipboard.newFavorite");
            add.title = tr("New Favorite");
            add.tooltip = tr("Make a favorite by hand");
        } else {
            add.id = QStringLiteral("clipboard.newClip");
            //: Clipboard: makes a clip by hand in one of your lists
            add.title = tr("New Clip");
            add.tooltip = tr("Make a clip by hand in this list");
        }
        add.kind = HeaderButton::Action{[target](QWidget* from) {
            if (target)
                target->showNewFavorite(from);
        }};
        buttons.append(add);
    }
    return buttons;
}

// A click resumes when paused and pauses when copies are kept. With the history off there is
// nothing to pause, so it opens the settings, if a way to do so was supplied, and passes the
// modifier keys along.
void ClipboardController::statusClicked() {
    if (m_service.isPaused())
        m_service.setPaused(false);
    else if (m_service.history().limit() != 0)
        m_service.setPaused(true);
    else if (m_showSettings)
        m_showSettings(QApplication::keyboardModifiers());
}

void ClipboardController::showNewFavorite(QWidget* from) {
    const QString tab = *selectedTab();
    // The list is copied, so the form's title and target do not depend on the history while the
    // form is open. On the History tab Favorites is the target.
    const ClipList list = isList(tab) ? *m_service.history().list(tab) : ClipList::favorites;
    auto* form = new NewFavoriteForm(m_view);
    form->setTitle(list.id == ClipList::favoritesID
                       ? tr("New Favorite")
                       //: Clipboard: the title of the form that makes a clip by hand in one of your lists
                       : tr("New Clip in %1").arg(quoted(list.name)));
    connect(form, &NewFavoriteForm::finished, this,
            [this, form, listID = list.id](const NewFavoriteForm::Result& result) {
                // Runs inside a signal of the form itself, so the form is closed now but deleted
                // only when the event loop is reached again.
                form->close();
                form->deleteLater();
                if (!result)
                    return;
                // The clip goes to the list that was open when the form appeared, even if another
                // tab has been chosen since; that list is then shown.
                m_service.addFavorite(result->first, result->second, listID);
                // Without this test selectTab() would take the call for a click on the open tab
                // and switch the detail view.
                if (*selectedTab() != listID)
                    selectTab(listID);
            });
    form->popUp(from);
}

// Puts a clip back on the clipboard. The form is nothing for the clip as it is, “plain” for text
// without formatting, or the raw value of a color format.
void ClipboardController::use(const QString& id, const std::optional<QString>& form) {
    const bool plain = form == QStringLiteral("plain");
    QPointer<ClipboardController> self(this);
    // The answer may come later, when the controller is already gone. The row flashes and used()
    // is emitted only if the clip was really put back.
    continueOn(m_service.putBack(id, plain, colorFormat(form)), this, [self, id](bool put) {
        if (!put || !self)
            return;
        self->m_view->listView()->flash(id);
        emit self->used(id);
    });
}

// Lists the other ways a clip can be copied; the first entry of each action is the form that use()
// understands. Rich text can be copied plain, and a clip with a color in each format that
// ColorText can write it in.
QList<ClipRowAction> ClipboardController::copyActions(const Clip& clip) const {
    QList<ClipRowAction> actions;
    if (clip.kind == ClipKind::richText)
        actions.append({QStringLiteral("plain"), ClipActionButton::plainTitle(),
                        tr("Copy without formatting (Alt+Return or Alt-click)"),
                        QStringLiteral("Alt+Return")});
    if (const auto colour = clip.swatchColor()) {
        for (ColorFormat format : writtenColorFormats()) {
            if (const auto text = ColorText::text(*colour, format))
                //: Clipboard menu item: copies a color written another way, such as “rgb(255, 87, 51)”
                actions.append({rawValue(format), name(format), tr("Copy as %1").arg(*text), std::nullopt});
        }
    }
    return actions;
}

std::unique_ptr<QMenu> ClipboardController::clipMenu(const QString& id) {
    auto menu = std::make_unique<QMenu>();
    const auto found = m_service.history().clip(id);
    // The clip may have been removed before the menu was asked for. The caller then gets an empty
    // menu, not a null pointer.
    if (!found)
        return menu;
    const Clip clip = *found;
    QPointer<ClipboardController> self(this);
    // Wraps an action so that it runs only while the controller exists. Most actions capture the
    // clip's id and look the clip up when clicked, so they meet its state at that time and not the
    // one the menu was built from.
    const auto add = [&](QMenu* into, const QString& title, std::function<void(ClipboardController&)> run) {
        into->addAction(new ClosureMenuItem(
            title,
            [self, run] {
                if (self)
                    run(*self);
            },
            into));
    };
    //: Clipboard menu item: puts the clip back on the clipboard
    add(menu.get(), tr("Copy"), [id](ClipboardController& c) { c.use(id, std::nullopt); });
    if (clip.kind == ClipKind::richText)
        add(menu.get(), tr("Copy Without Formatting"),
            [id](ClipboardController& c) { c.use(id, QStringLiteral("plain")); });
    if (const auto colour = clip.swatchColor()) {
        for (ColorFormat format : writtenColorFormats()) {
            const auto text = ColorText::text(*colour, format);
            // A format that gives back exactly the clip's text is left out, because plain Copy
            // does the same. For a clip “rgb(255, 87, 51)” the menu does not repeat that spelling
            // but can offer others.
            if (!text || *text == clip.text)
                continue;
            const QString form = rawValue(format);
            add(menu.get(), tr("Copy as %1").arg(*text),
                [id, form](ClipboardController& c) { c.use(id, form); });
        }
    }
    if (clip.kind == ClipKind::files) {
        const QList<QUrl> urls = clip.fileURLs();
        add(menu.get(), tr("Show in File Manager"), [urls](ClipboardController& c) {
            if (c.m_handOff)
                c.m_handOff->reveal(urls);
            c.closePanel();
        });
    } else if (clip.kind == ClipKind::link && ClipboardReader::isLink(clip.text.toString().trimmed())) {
        // The text is trimmed as in the test above, so that what opens is what was tested.
        const QString text = clip.text.toString().trimmed();
        add(menu.get(), tr("Open Link"), [text](ClipboardController& c) { c.openLink(text); });
    }
    menu->addSeparator();
    const ClipHistory& history = m_service.history();
    const auto listsMenu = [&](const QString& title, const QList<ClipList>& lists) {
        QMenu* submenu = menu->addMenu(title);
        for (const ClipList& list : lists) {
            const QString listID = list.id;
            add(submenu, list.id == ClipList::favoritesID ? tr("Favorites") : list.name,
                [id, listID](ClipboardController& c) { c.keep(id, listID); });
        }
    };
    const auto keptIn = clip.keptIn();
    // Being kept is not enough here: the list has to exist, since its name goes into the title.
    if (keptIn && history.list(*keptIn)) {
        const QString title = *keptIn == ClipList::favoritesID
                                  ? tr("Remove from Favorites")
                                  : tr("Remove from %1").arg(quoted(history.list(*keptIn)->name));
        add(menu.get(), title, [id](ClipboardController& c) { c.toggleFavorite(id); });
        // Moving needs a second list besides the one that holds the clip; with a single list the
        // submenu would be empty.
        if (history.lists().size() >= 2) {
            QList<ClipList> others;
            for (const ClipList& list : history.lists())
                if (list.id != *keptIn)
                    others.append(list);
            //: Clipboard menu: a submenu with the lists a kept clip can move to
            listsMenu(tr("Move to"), others);
        }
    } else {
        add(menu.get(), tr("Add to Favorites"), [id](ClipboardController& c) { c.toggleFavorite(id); });
        if (history.lists().size() >= 2) {
            // Favorites has an entry of its own just above, so the submenu leaves it out.
            QList<ClipList> own;
            for (const ClipList& list : history.lists())
                if (list.id != ClipList::favoritesID)
                    own.append(list);
            //: Clipboard menu: a submenu with your lists a clip can be kept in
            listsMenu(tr("Add to"), own);
        }
    }
    // Only a kept clip can be named from the menu.
    if (clip.isKept())
        //: Clipboard menu item: give a favorite a short name
        add(menu.get(), tr("Name…"), [id](ClipboardController& c) { c.askName(id); });
    menu->addSeparator();
    //: Clipboard menu item: removes the clip
    add(menu.get(), tr("Delete"), [id](ClipboardController& c) { c.deleteClip(id); });
    return menu;
}

void ClipboardController::openLink(const QString& text) {
    // An edited link clip may hold any address: only web and mail links leave the application.
    if (!ClipboardReader::isLink(text))
        return;
    // When nothing opened, the hand-off tells the user and the clip stays in sight.
    if (!m_handOff || m_handOff->open({QUrl(text, QUrl::StrictMode)}))
        closePanel();
}

void ClipboardController::closePanel() {
    if (m_shell && m_shell->panelShown())
        m_shell->closePanel(PanelCloseReason::stepAside);
}

// Looks up whether the clip is kept at the moment of the click and turns that round. A clip that
// has gone meanwhile is left alone.
void ClipboardController::toggleFavorite(const QString& id) {
    const auto clip = m_service.history().clip(id);
    if (!clip)
        return;
    m_service.setFavorite(id, !clip->isKept());
    usage(QStringLiteral("clipboard.favorite"));
}

void ClipboardController::keep(const QString& id, const QString& listID) {
    m_service.history().keep(id, listID, now());
    changed();
    usage(QStringLiteral("clipboard.keptInList"));
}

void ClipboardController::moveClip(const QString& id, int index) {
    m_service.history().move(id, index, now());
    changed();
    usage(QStringLiteral("clipboard.clipMoved"));
}

// Asks for a line of text and gives nullopt when there is no answer to act on; the callers then
// change nothing. The initial text is what the field starts with.
std::optional<QString> ClipboardController::runDialog(const QString& message, const QString& informative,
                                                      const QString& confirm, const QString& initial) {
    Alert alert;
    alert.message = message;
    alert.informativeText = informative;
    alert.buttons = {confirm, tr("Cancel")};
    alert.style = Alert::Style::informational;
    // The hold marks the panel as having a modal dialog for as long as the question is open. Each
    // begin needs its end, so there must be no return between the two.
    PanelHoldTracker* holds = m_shell ? m_shell->panelHolds() : nullptr;
    if (holds)
        holds->begin(PanelHolds::modal);
    const std::optional<QString> text = m_dialogs.askText(alert, initial);
    if (holds)
        holds->end(PanelHolds::modal);
    return text;
}

void ClipboardController::askNewList() {
    //: Clipboard: the title of the dialog that makes a list of clips of your own
    const auto name =
        runDialog(tr("New List"),
                  tr("A tab of its own beside Favorites. Drag clips onto it, or right-click a clip to "
                     "add it."),
                  //: Button: makes the new list of clips
                  tr("Add"), QString());
    if (!name)
        return;
    // The history decides whether the name makes a list and may return none. The selection must
    // wait for the new list, because selectedTab() falls back to History for an id the history
    // does not know.
    const auto list = m_service.history().addList(*name);
    changed();
    if (!list)
        return;
    selectTab(list->id);
    usage(QStringLiteral("clipboard.listAdded"));
}

void ClipboardController::askRenameList(const QString& listID) {
    const auto list = m_service.history().list(listID);
    // The list may be gone by the time the menu entry is clicked. Favorites keeps its fixed name,
    // whoever calls this.
    if (!list || listID == ClipList::favoritesID)
        return;
    //: Clipboard: the title of the dialog that renames one of your lists
    const auto name = runDialog(tr("Rename %1").arg(quoted(list->name)), QString(),
                                //: Button: renames the list of clips
                                tr("Rename"), list->name);
    if (!name)
        return;
    m_service.history().renameList(listID, *name);
    changed();
}

void ClipboardController::confirmRemoveList(const QString& listID) {
    const auto list = m_service.history().list(listID);
    if (!list || listID == ClipList::favoritesID)
        return;
    // Only a list with clips asks before it goes, because those clips are moved; an empty list is
    // removed at once.
    const qsizetype count = m_service.history().clips(listID).size();
    if (count > 0) {
        Alert alert;
        //: Clipboard: asks before removing one of your lists; the value is its name
        alert.message = tr("Delete the list %1?").arg(quoted(list->name));
        //: Clipboard: what happens to the clips of a list that is deleted
        alert.informativeText = tr("Its %1 clips go to Favorites.").arg(count);
        //: Button: removes the list of clips
        alert.buttons = {tr("Delete"), tr("Cancel")};
        PanelHoldTracker* holds = m_shell ? m_shell->panelHolds() : nullptr;
        if (holds)
            holds->begin(PanelHolds::modal);
        const int response = m_dialogs.run(alert);
        if (holds)
            holds->end(PanelHolds::modal);
        // Delete is the first button, so any other response leaves the list as it is.
        if (response != Dialogs::firstButton)
            return;
    }
    // The selection moves to Favorites, where the clips go, while the list still exists. Otherwise
    // the stored id would name nothing and the column would fall back to History.
    if (m_settings.value(Setting::clipboardSelectedTab()) == listID)
        m_settings.set(Setting::clipboardSelectedTab(), QString(ClipList::favoritesID));
    // The remembered scroll offset goes with the list, so that no entry stays behind for an id
    // that is no longer in use.
    m_scrollOffsets.remove(listID);
    m_service.history().removeList(listID, now());
    changed();
    usage(QStringLiteral("clipboard.listRemoved"));
}

void ClipboardController::askName(const QString& id) {
    const auto clip = m_service.history().clip(id);
    if (!clip)
        return;
    // The field starts with the present name, or empty for a clip that has none.
    const auto name =
        runDialog(tr("Name This Favorite"), tr("A short name shows under the clip and can be searched."),
                  tr("Save"), clip->name.value_or(QString()));
    if (!name)
        return;
    m_service.history().rename(id, *name);
    changed();
}

void ClipboardController::saveEdit(const QString& id, const QString& text) {
    m_service.edit(id, text);
}

// Takes the clip out of the history but keeps it whole in m_deleted, so that undo() can bring it
// back. An unknown id changes nothing, and the redo entries stay as well.
void ClipboardController::deleteClip(const QString& id) {
    const auto clip = m_service.takeOut(id);
    if (!clip)
        return;
    m_deleted.append(*clip);
    // A new deletion ends the chain of undone ones, so they can no longer be redone.
    m_redoable.clear();
    // The oldest deletion beyond the limit is given up for good. One step is enough, since a
    // single clip was added; redo() needs no such test because it only returns an entry that
    // undo() took off.
    if (m_deleted.size() > undoLimit) {
        m_service.discard({m_deleted.takeFirst()});
        m_service.scheduleSave();
    }
    // The table takes Undo and Redo only while it has the keyboard, so it gets the focus after a
    // deletion made with the mouse or from a menu.
    QWidget* table = m_view->listView()->tableView();
    if (table->window() && !table->hasFocus())
        table->setFocus(Qt::OtherFocusReason);
}

void ClipboardController::undo() {
    if (m_deleted.isEmpty())
        return;
    const Clip clip = m_deleted.takeLast();
    // Bringing a clip back can push others out of the history. They are not in the undo list, so
    // they are discarded at once.
    const QList<Clip> dropped = m_service.history().restore(clip);
    if (!dropped.isEmpty())
        m_service.discard(dropped);
    changed();
    // The id is enough here, because the clip itself is in the history again.
    m_redoable.append(clip.id);
}

void ClipboardController::redo() {
    if (m_redoable.isEmpty())
        return;
    // The clip is taken out anew, so changes made to it since the undo are kept for the next one.
    // If it has gone meanwhile, its redo entry is simply used up.
    const auto clip = m_service.takeOut(m_redoable.takeLast());
    if (clip)
        m_deleted.append(*clip);
}

// Runs when the history is emptied, so that deleted clips do not outlive it through undo. Both
// lists are cleared together, and a save is scheduled only if there was something to discard.
void ClipboardController::forgetDeleted() {
    if (!m_deleted.isEmpty()) {
        m_service.discard(m_deleted);
        m_service.scheduleSave();
    }
    m_deleted.clear();
    m_redoable.clear();
}

// Must follow each direct change to history(): it schedules the save and notifies about the
// change. Without it the change could be missing from the file or from the view.
void ClipboardController::changed() {
    m_service.scheduleSave();
    m_service.notify();
}

// Without a shell the event is dropped, so callers need no test of their own.
void ClipboardController::usage(const QString& event) {
    if (m_shell)
        m_shell->usage(event);
}

} // namespace brindlet
