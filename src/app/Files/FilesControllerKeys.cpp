// The files controller's keys, menu validation and context menus.

#include "app/Environment/ClipboardWriter.h"
#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesController.h"
#include "app/Files/QuickPreview.h"
#include "app/Kit/ClosureMenuItem.h"
#include "core/Text/Shortcuts.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Keys/KeyEvents.h"
#include "platform/Keys/ShortcutActions.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>

namespace brindlet {

// Does nothing unless exactly one item is selected. keyAction() checks the count as well, but
// other callers and a later run of its closure rely on this check.
void FilesController::beginRenameOfSelection() {
    const QList<FileItem> selected = selectedItems();
    if (selected.size() == 1)
        showEditor(selected.first().path, std::nullopt);
}

// An empty function means the key has no action here. Otherwise the action's own result is
// returned, which can still be false: an arrow in icon view finds an action, but
// openOrCloseInPlace() declines it.
bool FilesController::handleKey(const QKeyEvent& event) {
    const std::function<bool()> action = keyAction(event);
    return action && action();
}

// Builds the same closure as handleKey() and drops it unrun, so the two can't disagree about which
// keys have an action. True promises only that an action exists, not that running it will succeed.
bool FilesController::claimsKey(const QKeyEvent& event) const {
    return bool(keyAction(event));
}

// What a key would do, without doing it yet: the column claims the key before the application's
// shortcuts see it and acts on its press, so that what the action focuses does not get that press.
std::function<bool()> FilesController::keyAction(const QKeyEvent& event) const {
    // claimsKey() is const and needs this lookup, yet the actions change the controller. The cast
    // is used only inside the closures, so the lookup itself changes nothing. They hold a plain
    // pointer and must run while the controller lives.
    auto* self = const_cast<FilesController*>(this);
    const auto run = [self](void (FilesController::*member)()) -> std::function<bool()> {
        return [self, member] {
            (self->*member)();
            return true;
        };
    };
    const KeyPress press = KeyEvents::press(event);
    const auto matches = [&](const char16_t* id) { return Shortcuts::matches(id, press); };
    // The changeable shortcuts first: a key the user gave one of them is theirs.
    if (matches(u"files.rename")) {
        // Returning here ends the lookup: with none or several items selected the rename key stays
        // unclaimed, even if a later entry would match it too.
        if (selectedItems().size() != 1)
            return {};
        return run(&FilesController::beginRenameOfSelection);
    }
    if (matches(u"files.quickLook"))
        return run(&FilesController::toggleQuickPreview);
    if (matches(u"files.open"))
        return [self] {
            self->open(self->selectedItems());
            return true;
        };
    const std::pair<const char16_t*, std::function<void()>> changeable[] = {
        {u"files.up", [self] { self->goUp(); }},
        {u"files.trash", [self] { self->moveToTrash(self->selectedItems()); }},
        {u"files.newFolder", [self] { self->newFolder(); }},
        {u"files.icons", [self] { self->setViewMode(FilesViewMode::icons); }},
        {u"files.list", [self] { self->setViewMode(FilesViewMode::list); }},
        {u"files.bigger", [self] { self->changeIconSize(1); }},
        {u"files.smaller", [self] { self->changeIconSize(-1); }},
        {u"files.search", [self] { self->enterSearch(); }},
    };
    for (const auto& [id, action] : changeable) {
        // The first match wins, so the order of the table decides between two entries with the
        // same key. The action is captured by copy because the table is gone once this method
        // returns.
        if (matches(id))
            return [action] {
                action();
                return true;
            };
    }

    // The fixed keys start here and compare the modifiers for equality, not for inclusion:
    // Ctrl+Shift+C does not copy, since shiftCtrl is a different value from ctrl.
    const Qt::KeyboardModifiers modifiers = KeyPress::shortcutModifiers(press.modifiers);
    // The text without modifiers is preferred because Ctrl can turn a letter into a control
    // character. Lower case lets one test serve both cases: Ctrl+Shift+Z may arrive as "Z",
    // becomes "z" and matches redo.
    const QString text = (press.unmodifiedText.isEmpty() ? press.text : press.unmodifiedText).toLower();
    const bool none = modifiers == Qt::NoModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shiftCtrl = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    // Escape undoes one layer at a time. With a preview open during a search, the first press
    // closes the preview and the second leaves the search. With neither, the key is left for
    // others.
    if (press.key == Qt::Key_Escape && none) {
        if (QuickPreview::isShowing())
            return [] {
                QuickPreview::close();
                return true;
            };
        if (!m_isSearching)
            return {};
        return run(&FilesController::exitSearch);
    }
    // Alt as well: the arrows with Alt open and close in place like the plain ones.
    if ((press.key == Qt::Key_Right || press.key == Qt::Key_Left) && (none || modifiers == Qt::AltModifier))
        return
            [self, open = press.key == Qt::Key_Right] { return self->m_listing->openOrCloseInPlace(open); };
    if (press.key == Qt::Key_Down && ctrl)
        return [self] {
            self->open(self->selectedItems());
            return true;
        };
    // Plus has two forms: a key that gives "+" by itself needs only Ctrl, while on layouts with
    // plus above the equals sign the unmodified text is "=" and Shift is held.
    if ((text == u"+" && ctrl) || (text == u"=" && shiftCtrl))
        return [self] {
            self->changeIconSize(1);
            return true;
        };
    if (text == u"c" && ctrl)
        return [self] {
            self->copyToPasteboard(self->selectedItems());
            return true;
        };
    if (text == u"v" && ctrl)
        return run(&FilesController::pasteFiles);
    if (text == u"z" && ctrl)
        return run(&FilesController::undo);
    if (text == u"z" && shiftCtrl)
        return run(&FilesController::redo);
    return {};
}

// Undo and redo are also refused while m_busyCount is not zero. Paste needs a clipboard service,
// files on it and a current folder to receive them. Commands without a rule here count as enabled.
bool FilesController::validate(Command command) const {
    switch (command) {
    case Command::undo:
        return m_history->canUndo() && m_busyCount == 0;
    case Command::redo:
        return m_history->canRedo() && m_busyCount == 0;
    case Command::copy:
        return !m_selection.paths.isEmpty() && !selectedItems().isEmpty();
    case Command::paste:
        return m_services.clipboard && m_services.clipboard->hasFiles() && currentFolder().has_value();
    case Command::none:
    case Command::other:
        break;
    }
    return true;
}

// Finds the applications offered for every one of the files, matched by id. The first file's list
// sets the order: if it gives A, B, C and the second gives C, A, the result is A, C. The loop
// stops early once nothing is left in common.
QList<DesktopEntry> FilesController::applications(const QList<QUrl>& urls) const {
    if (urls.isEmpty() || !m_services.applicationsFor)
        return {};
    QList<DesktopEntry> result = m_services.applicationsFor(urls.first().toLocalFile());
    for (qsizetype i = 1; i < urls.size() && !result.isEmpty(); ++i) {
        QSet<QString> able;
        for (const DesktopEntry& entry : m_services.applicationsFor(urls[i].toLocalFile()))
            able.insert(entry.id);
        result.removeIf([&](const DesktopEntry& entry) { return !able.contains(entry.id); });
    }
    return result;
}

// The first application found is shown as the default, set apart by a separator if others follow.
// Three applications give the default, a separator, two more, a separator and "Other…"; with none,
// "Other…" stands alone.
std::unique_ptr<QMenu> FilesController::openWithMenu(const QList<QUrl>& urls) {
    auto menu = std::make_unique<QMenu>();
    // The menu is handed to the caller and may outlive the controller, so each closure checks this
    // pointer before it acts.
    QPointer<FilesController> self(this);
    const QList<DesktopEntry> found = applications(urls).mid(0, openWithLimit);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const DesktopEntry& entry = found[i];
        //: Open With menu: the app that opens the items by default; the value is its name
        const QString title = i == 0 ? tr("%1 (default)").arg(entry.name) : entry.name;
        auto* item = new ClosureMenuItem(
            title,
            [self, urls, application = entry.path] {
                if (self)
                    self->openInOtherApp(urls, application);
            },
            menu.get());
        const QIcon icon = ApplicationIndex::icon(entry);
        if (!icon.isNull())
            item->setIcon(icon);
        menu->addAction(item);
        if (i == 0 && found.size() > 1)
            menu->addSeparator();
    }
    if (!found.isEmpty())
        menu->addSeparator();
    //: Open With menu: choose another app
    menu->addAction(new ClosureMenuItem(
        tr("Other…"),
        [self, urls] {
            if (self)
                self->chooseApplication(urls);
        },
        menu.get()));
    return menu;
}

// Does nothing without a chooser service, and nothing if the chooser returns no value. The chosen
// path goes to openInOtherApp() just as a listed application's path does.
void FilesController::chooseApplication(const QList<QUrl>& urls) {
    if (!m_services.chooseFolder)
        return;
    OpenPanel panel;
    panel.directory = QStringLiteral("/usr/share/applications");
    panel.nameFilters = {tr("Applications (*.desktop)")};
    //: Button: open the items with the chosen app
    panel.prompt = tr("Open");
    if (const auto chosen = m_services.chooseFolder(panel))
        openInOtherApp(urls, *chosen);
}

// No items means the menu for the folder itself; otherwise the menu acts on the given items. Most
// closures keep their own copy of these, so a selection changed while the menu is open does not
// alter their target. Quick Look takes no items and depends on the controller's state when it is
// chosen.
std::unique_ptr<QMenu> FilesController::contextMenu(const QList<FileItem>& items) {
    auto menu = std::make_unique<QMenu>();
    QPointer<FilesController> self(this);
    const auto add = [&](const QString& title, std::function<void(FilesController&)> run,
                         QStringView shortcut = {}) {
        auto* item = new ClosureMenuItem(
            title,
            [self, run] {
                if (self)
                    run(*self);
            },
            menu.get());
        // Only entries with a changeable shortcut pass an id. Paste and Copy have fixed keys and
        // set them on the returned item.
        if (!shortcut.isEmpty())
            ShortcutActions::showsShortcut(item, shortcut);
        menu->addAction(item);
        return item;
    };
    if (items.isEmpty()) {
        add(
            tr("New Folder"), [](FilesController& c) { c.newFolder(); }, u"files.newFolder");
        QAction* paste = add(tr("Paste Items"), [](FilesController& c) { c.pasteFiles(); });
        // Decided once, when the menu is built; a clipboard that changes while the menu is open
        // does not update the item.
        paste->setEnabled(validate(Command::paste));
        paste->setShortcut(QKeySequence::Paste);
        // The default context would make the key active across the window, where it could be
        // ambiguous with another action on the same key. The widget context narrows it to the
        // menu.
        paste->setShortcutContext(Qt::WidgetShortcut);
        menu->addSeparator();
        const auto addSubmenu = [&](const QString& title, std::unique_ptr<QMenu> submenu) {
            submenu->setTitle(title);
            // QMenu::addMenu() does not take ownership, so the parent must be set before release()
            // or the submenu would leak. Passing the window flags again keeps it a popup, as
            // setParent() with only a parent resets them.
            submenu->setParent(menu.get(), submenu->windowFlags());
            menu->addMenu(submenu.release());
        };
        //: Files header button and menu: how the files show
        addSubmenu(tr("View"), viewMenu());
        addSubmenu(tr("Sort By"), sortMenu());
        menu->addSeparator();
        //: Menu item; the value is the folder shown in Files
        add(tr("Show “%1” in File Manager").arg(currentFolderName()), [](FilesController& c) {
            // The folder is looked up on the click, unlike the title, which keeps the name from
            // when the menu was built.
            if (const auto folder = c.currentFolder())
                c.showInFileManager({*folder});
        });
        return menu;
    }
    QList<QUrl> urls;
    QStringList paths;
    for (const FileItem& item : items) {
        urls.append(QUrl::fromLocalFile(item.path));
        paths.append(item.path);
    }
    //: Menu item: opens the selected items
    add(
        tr("Open"), [items](FilesController& c) { c.open(items); }, u"files.open");
    //: Menu: the apps that can open the selected items
    QMenu* openWith = openWithMenu(urls).release();
    openWith->setTitle(tr("Open With"));
    // The menu was released above, so this parent is what deletes it.
    openWith->setParent(menu.get(), openWith->windowFlags());
    menu->addMenu(openWith);
    //: Menu item: previews the selected items
    add(
        tr("Quick Look"), [](FilesController& c) { c.toggleQuickPreview(); }, u"files.quickLook");
    menu->addSeparator();
    add(tr("Show in File Manager"), [paths](FilesController& c) { c.showInFileManager(paths); });
    menu->addSeparator();
    // Picks the wording as well as the Rename entry: one item is called by its display name, three
    // give "Compress 3 Items".
    const bool one = items.size() == 1;
    if (one) {
        //: Menu item: rename the selected item
        add(
            tr("Rename"),
            [path = items.first().path](FilesController& c) { c.showEditor(path, std::nullopt); },
            u"files.rename");
    }
    //: Menu item; the value is the item’s name
    add(one ? tr("Compress “%1”").arg(items.first().displayName) : tr("Compress %1 Items").arg(items.size()),
        [items](FilesController& c) { c.compress(items); });
    //: Menu item: copies the items to the clipboard; the value is the name or the number of items
    QAction* copy =
        add(one ? tr("Copy “%1”").arg(items.first().displayName) : tr("Copy %1 Items").arg(items.size()),
            [items](FilesController& c) { c.copyToPasteboard(items); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    menu->addSeparator();
    add(
        tr("Move to Trash"), [items](FilesController& c) { c.moveToTrash(items); }, u"files.trash");
    return menu;
}

} // namespace brindlet
