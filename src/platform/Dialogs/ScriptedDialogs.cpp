/*
 * Answers dialog requests without a window: each call records a line, and those with a queue take
 * its front entry, so answers must be queued in the order the dialogs come up.
 */
#include "platform/Dialogs/ScriptedDialogs.h"

namespace brindlet {

int ScriptedDialogs::run(Alert& alert) {
    // Copied, here and into the list below, before the scripted check changes the alert.
    lastAlert = alert;
    record(QStringLiteral("alert: ") + alert.message);
    alerts.append(alert);
    if (alert.checkboxTitle) {
        record(QStringLiteral("checkbox: ") + *alert.checkboxTitle);
        // Only alerts with a checkbox use up a scripted check.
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
    record(QStringLiteral("open panel: ") + panel.title());
    return std::nullopt;
}

void ScriptedDialogs::choose(const OpenPanel& panel, QWidget*, std::function<void(const QString&)> then) {
    record(QStringLiteral("panel: ") + panel.title());
    // The callback runs before this returns, and without a callback the path stays queued.
    if (!scriptedPaths.isEmpty() && then)
        then(scriptedPaths.takeFirst());
}

void ScriptedDialogs::choose(const SavePanel& panel, QWidget*, std::function<void(const QString&)>) {
    record(QStringLiteral("panel: ") + panel.title());
}

} // namespace brindlet
