#include "Dialogs/ScriptedDialogs.h"

namespace brindlet {
namespace {

QString messageOrPrompt(const QString& message, const QString& prompt) {
    return message.isEmpty() ? prompt : message;
}

} // namespace

int ScriptedDialogs::run(Alert& alert) {
    record(QStringLiteral("alert: ") + alert.message);
    if (alert.checkboxTitle) {
        record(QStringLiteral("checkbox: ") + *alert.checkboxTitle);
        if (!scriptedChecks.isEmpty())
            alert.checkboxChecked = scriptedChecks.takeFirst();
    }
    return scriptedResponses.isEmpty() ? firstButton : scriptedResponses.takeFirst();
}

std::optional<QString> ScriptedDialogs::askText(const Alert& alert, const QString&) {
    record(QStringLiteral("alert: ") + alert.message);
    return scriptedTexts.isEmpty() ? std::nullopt : scriptedTexts.takeFirst();
}

std::optional<QString> ScriptedDialogs::choose(const OpenPanel& panel) {
    record(QStringLiteral("open panel: ") + messageOrPrompt(panel.message, panel.prompt));
    return std::nullopt;
}

void ScriptedDialogs::choose(const SavePanel& panel, QWidget*, std::function<void(const QString&)>) {
    record(QStringLiteral("panel: ") + messageOrPrompt(panel.message, panel.prompt));
}

} // namespace brindlet
