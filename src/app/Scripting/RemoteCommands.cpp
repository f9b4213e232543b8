/*
 * Answers the test harness's text commands by reading or driving the application controller's
 * services. answer() matches the command name and either replies at once or hands over to a
 * helper. Helpers that cannot fail return plain JSON for answer() to wrap, while those that need a
 * "name" argument build the whole response themselves, failures included.
 */
#include "app/Scripting/RemoteCommands.h"

#include "app/AppController.h"
#include "app/Columns/ColumnsController.h"
#include "app/Panel/PanelController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"

#include <QApplication>
#include <QWidget>

namespace brindlet {
namespace {

// Nothing both when the argument is missing and when it holds no string, so callers handle the two
// with one check.
std::optional<QString> nameArgument(const RemoteRequest& request) {
    const auto name = request.args[QStringLiteral("name")];
    return name ? name->stringValue() : std::nullopt;
}

// Finds a widget by its object name. Hidden windows are skipped with all they contain, a window's
// own name is tried before its descendants, and a hidden match is passed over in favour of a later
// visible one. With duplicate names the first visible match wins.
QWidget* visibleWidget(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->objectName() == name)
            return window;
        for (QWidget* child : window->findChildren<QWidget*>(name))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

} // namespace

RemoteResponse RemoteCommands::answer(const RemoteRequest& request) {
    const std::string& command = request.command;
    if (command == "ping")
        return RemoteResponse::success(request.id, "pong");
    if (command == "panel.open") {
        m_app.panel().open(PanelOpenReason::remote);
        return RemoteResponse::success(request.id);
    }
    if (command == "panel.close") {
        // Closing a closed panel succeeds without calling close(), so a harness can send this
        // without asking for the state first.
        if (m_app.panel().state() != PanelController::State::closed)
            m_app.panel().close(PanelCloseReason::remote);
        return RemoteResponse::success(request.id);
    }
    if (command == "panel.state")
        return RemoteResponse::success(request.id, panelState());
    if (command == "panel.columns")
        return RemoteResponse::success(request.id, panelColumns());
    if (command == "settings.get")
        return setting(request);
    if (command == "dialogs.record")
        return RemoteResponse::success(request.id, dialogRecord());
    if (command == "ui.rect")
        return widgetRect(request);
    return RemoteResponse::failure(request.id, "unknown command");
}

JSONValue RemoteCommands::panelState() {
    return PanelController::rawValue(m_app.panel().state());
}

JSONValue RemoteCommands::panelColumns() {
    JSONValue::Array columns;
    for (const ColumnID& id : m_app.columns().visible())
        columns.append(id.json());
    return columns;
}

// The value in force: the stored one when the key takes it, else the key's default.
RemoteResponse RemoteCommands::setting(const RemoteRequest& request) {
    const std::optional<QString> name = nameArgument(request);
    if (!name)
        return RemoteResponse::failure(request.id, "settings.get needs a name");
    // Only names listed by Setting::all() are answered; a value stored under another name is
    // reported as an unknown setting.
    for (const AnySettingKey& key : Setting::all()) {
        if (key.name() != *name)
            continue;
        const std::optional<JSONValue> stored = m_app.settings().rawValue(key.name());
        return RemoteResponse::success(request.id,
                                       stored && key.accepts(*stored) ? *stored : key.defaultJSON());
    }
    return RemoteResponse::failure(request.id, "unknown setting: " + name->toStdString());
}

JSONValue RemoteCommands::dialogRecord() {
    JSONValue::Array lines;
    for (const QString& line : m_app.dialogs().recorded())
        lines.append(line);
    return lines;
}

// In the X server's coordinates, for synthetic pointer events.
RemoteResponse RemoteCommands::widgetRect(const RemoteRequest& request) {
    const std::optional<QString> name = nameArgument(request);
    if (!name)
        return RemoteResponse::failure(request.id, "ui.rect needs a name");
    QWidget* widget = visibleWidget(*name);
    if (!widget)
        return RemoteResponse::failure(request.id, "no visible widget named " + name->toStdString());
    // The widget's own top-left corner is mapped to the screen and its size kept. A 200 by 40
    // button at (10, 20) in a window whose contents start at (300, 100) gives (310, 120) with size
    // 200 by 40.
    return RemoteResponse::success(
        request.id, JSONValue::rect(QRectF(widget->mapToGlobal(QPoint(0, 0)), widget->size())));
}

} // namespace brindlet
