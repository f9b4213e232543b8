/*
 * Builds menus whose items each hold a function: it emits a signal, hides or closes windows, or
 * sends a named slot to the widget with the keyboard. Edit items also carry the slot name as a
 * property, so that validate() and performForPanel() can ask beforehand whether the command can
 * run. Close, Minimize and the Edit commands find their window through targetWindow(): the active
 * one, unless performForPanel() has set m_target for one key press. Windows share the same
 * actions, so an item's enabled state holds in all of them.
 */
#include "app/Menu/MainMenu.h"

#include "app/Menu/Responders.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/KeyPress.h"
#include "platform/Keys/KeyEvents.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace brindlet {
namespace {

// The platform's keys for a standard command, with the one the menu is known by first.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey command, const QKeySequence& known) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    // Taken out before it goes in front, so that it is not listed twice: Ctrl+Y, Ctrl+Shift+Z with
    // Ctrl+Shift+Z known gives Ctrl+Shift+Z, Ctrl+Y. The menu shows the first key.
    keys.removeAll(known);
    keys.prepend(known);
    return keys;
}

QKeySequence ctrl(Qt::Key key, Qt::KeyboardModifiers more = {}) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier | more, key));
}

void minimizeWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Tool windows and popups have other types and stay as they are.
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            window->showMinimized();
    }
}

} // namespace

const QStringList& MainMenu::panelKeys() {
    // Each entry must be the comma or one lower-case letter from a to z, because performForPanel()
    // computes the key code from it.
    static const QStringList keys = {QStringLiteral(","), QStringLiteral("z"), QStringLiteral("x"),
                                     QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("a")};
    return keys;
}

MainMenu::MainMenu(MainMenuHooks hooks, DistributionChannel channel, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)) {
    // The items whose work is the application's: told through the signal.
    const auto tell = [this](void (MainMenu::*signal)()) {
        // The signal pointer is captured by value, as it is used long after tell() has returned.
        return [this, signal] { emit(this->*signal)(); };
    };

    auto* application = new QMenu(QStringLiteral("Brindlet"));
    addItem(application, tr("About Brindlet"), QStringLiteral("showAbout"), {},
            tell(&MainMenu::aboutRequested));
    if (channel == DistributionChannel::direct)
        addItem(application, tr("Check for Updates…"), QStringLiteral("checkForUpdates"), {},
                tell(&MainMenu::updateCheckRequested));
    addItem(application, tr("Send Feedback…"), QStringLiteral("sendFeedback"), {},
            tell(&MainMenu::feedbackRequested));
    application->addSeparator();
    addItem(application, tr("Settings…"), QStringLiteral("showSettings"), {ctrl(Qt::Key_Comma)},
            tell(&MainMenu::settingsRequested));
    application->addSeparator();
    addItem(application, tr("Hide Brindlet"), QStringLiteral("hide"), {ctrl(Qt::Key_H)}, [this] {
        if (m_hooks.hide)
            m_hooks.hide();
        else
            minimizeWindows();
    });
    // No key: a stray Ctrl+Q in the settings window must not quit.
    addItem(application, tr("Quit Brindlet"), QStringLiteral("quit"), {}, tell(&MainMenu::quitRequested));

    //: The Edit menu in the menu bar
    auto* edit = new QMenu(tr("Edit"));
    // An item that is sent to the focused widget carries its slot as the "command" property.
    const auto command = [this, edit](const QString& title, const QString& name,
                                      const QList<QKeySequence>& keys, const char* slot) {
        // The function keeps the bare pointer as long as the item lives, so `slot` must be static
        // text such as a literal. The property holds a copy.
        addItem(edit, title, name, keys, [this, slot] {
            sendToFocus(slot);
        })->setProperty(commandProperty, QByteArray(slot));
    };
    //: Edit menu
    command(tr("Undo"), QStringLiteral("undo"), standardKeys(QKeySequence::Undo, ctrl(Qt::Key_Z)), "undo");
    //: Edit menu
    command(tr("Redo"), QStringLiteral("redo"),
            standardKeys(QKeySequence::Redo, ctrl(Qt::Key_Z, Qt::ShiftModifier)), "redo");
    edit->addSeparator();
    //: Edit menu
    command(tr("Cut"), QStringLiteral("cut"), standardKeys(QKeySequence::Cut, ctrl(Qt::Key_X)), "cut");
    //: Edit menu
    command(tr("Copy"), QStringLiteral("copy"), standardKeys(QKeySequence::Copy, ctrl(Qt::Key_C)), "copy");
    //: Edit menu
    command(tr("Paste"), QStringLiteral("paste"), standardKeys(QKeySequence::Paste, ctrl(Qt::Key_V)),
            "paste");
    //: Edit menu
    command(tr("Select All"), QStringLiteral("selectAll"),
            standardKeys(QKeySequence::SelectAll, ctrl(Qt::Key_A)), "selectAll");
    edit->addSeparator();
    //: Edit menu
    command(tr("Find…"), QStringLiteral("find"), standardKeys(QKeySequence::Find, ctrl(Qt::Key_F)), findSlot);
    // Validated while the menu shows. Keys are checked when pressed instead: an item left disabled
    // would let its key through to whatever widget has the keyboard later.
    connect(edit, &QMenu::aboutToShow, this, [this] { validate(); });
    connect(edit, &QMenu::aboutToHide, this, [edit] {
        for (QAction* item : edit->actions())
            item->setEnabled(true);
    });

    //: The Window menu in the menu bar
    auto* window = new QMenu(tr("Window"));
    //: Window menu: closes the front window
    addItem(window, tr("Close"), QStringLiteral("close"), standardKeys(QKeySequence::Close, ctrl(Qt::Key_W)),
            [this] {
                if (QWidget* target = targetWindow())
                    target->close();
            });
    //: Window menu
    addItem(window, tr("Minimize"), QStringLiteral("minimize"), {ctrl(Qt::Key_M)}, [this] {
        if (QWidget* target = targetWindow())
            target->showMinimized();
    });

    m_menus = {application, edit, window};
}

MainMenu::~MainMenu() {
    // The menus have no parent widget, so they are deleted here. Their items go with them and
    // thereby leave the windows that addTo() gave them to.
    qDeleteAll(m_menus);
}

QAction* MainMenu::addItem(QMenu* menu, const QString& title, const QString& name,
                           const QList<QKeySequence>& keys, std::function<void()> work) {
    QAction* item = menu->addAction(title);
    item->setObjectName(name);
    item->setShortcuts(keys);
    // With this object as the context, the connection ends when the menu object does, so the work
    // cannot run on a destroyed one.
    connect(item, &QAction::triggered, this, [work = std::move(work)] { work(); });
    return item;
}

QList<QAction*> MainMenu::actions() const {
    QList<QAction*> items;
    for (const QMenu* menu : m_menus) {
        // A submenu appended with add() counts as one item here; the items inside it are not
        // visited.
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator())
                items.append(item);
        }
    }
    return items;
}

QAction* MainMenu::action(const QString& name) const {
    for (QAction* item : actions()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

void MainMenu::addTo(QWidget* window) const {
    // Hands over the items as they are now: one added to a menu later does not reach this window
    // by itself. Their keys work while the window is active.
    window->addActions(actions());
}

void MainMenu::add(QMenu* submenu, QMenu* menu) {
    // Ownership does not pass to `menu`; the submenu stays with whoever made it.
    menu->addMenu(submenu);
}

void MainMenu::validate() {
    QWidget* responder = Responders::firstResponder(targetWindow());
    for (QAction* item : actions()) {
        const QByteArray slot = item->property(commandProperty).toByteArray();
        // Items without a slot name, such as Settings or Close, keep the state they have.
        if (!slot.isEmpty())
            item->setEnabled(Responders::validate(responder, slot.constData()));
    }
}

bool MainMenu::performForPanel(const QKeyEvent& event, QWidget* window) {
    // While the application is active its windows' own shortcuts answer these keys, so taking them
    // here too could run a command twice.
    if (event.type() != QEvent::KeyPress || isActive())
        return false;
    const Qt::KeyboardModifiers modifiers = KeyPress::shortcutModifiers(event.modifiers());
    // Shift is masked out before comparing: Ctrl and Ctrl+Shift pass, Ctrl+Alt and Shift alone do
    // not.
    if ((modifiers & ~Qt::ShiftModifier) != Qt::ControlModifier)
        return false;
    const QString name = KeyCombo::keyOf(KeyEvents::press(event)).toLower();
    if (!panelKeys().contains(name))
        return false;
    // A name that is not the comma is one letter by now. For "z" the offset is 25, and Key_A + 25
    // is Key_Z.
    const Qt::Key key = name == u"," ? Qt::Key_Comma : Qt::Key(Qt::Key_A + (name[0].unicode() - u'a'));
    const QKeySequence pressed(QKeyCombination(modifiers, key));
    for (QAction* item : actions()) {
        // The whole combination must match, Shift included: Ctrl+Shift+Z finds Redo, not Undo.
        if (!item->isEnabled() || !item->shortcuts().contains(pressed))
            continue;
        // Set before validation and kept until trigger() returns: the item's work runs inside that
        // call and asks targetWindow() again. Left set, it would send later menu commands to this
        // window.
        m_target = window;
        const QByteArray slot = item->property(commandProperty).toByteArray();
        const bool valid = slot.isEmpty() ||
                           Responders::validate(Responders::firstResponder(targetWindow()), slot.constData());
        if (valid)
            item->trigger();
        m_target = nullptr;
        // The first enabled item with the key decides. When its command has nothing to act on, the
        // answer is false and the caller may use the key otherwise.
        return valid;
    }
    return false;
}

void MainMenu::sendToFocus(const char* slot) {
    QWidget* responder = Responders::firstResponder(targetWindow());
    // Asked again at this point because a shortcut gets here without the Edit menu having opened,
    // so validate() may not have run for this widget.
    if (Responders::validate(responder, slot))
        Responders::send(responder, slot);
}

QWidget* MainMenu::targetWindow() const {
    // `m_target` may be a widget inside a window, hence window(). The fallback is null when none
    // of our windows is active, which callers must allow for.
    if (m_target)
        return m_target->window();
    return QApplication::activeWindow();
}

bool MainMenu::isActive() const {
    if (m_hooks.isActive)
        return m_hooks.isActive();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace brindlet
