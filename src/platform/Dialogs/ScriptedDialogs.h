#pragma once

#include "platform/Dialogs/Dialogs.h"

#include <QList>

namespace brindlet {

// Dialogs of the test mode: nothing is shown; each dialog is recorded and answered from the
// queues below (first in, first out), or by the defaults when a queue is empty: the first button,
// no text, the checkbox as it was.
class ScriptedDialogs final : public Dialogs {
public:
    explicit ScriptedDialogs(QList<int> responses = {}) : scriptedResponses(std::move(responses)) {}

    bool isHeadless() const override { return true; }
    int run(Alert& alert) override;
    std::optional<QString> askText(const Alert& alert, const QString& initial) override;
    std::optional<QString> choose(const OpenPanel& panel) override;
    void choose(const OpenPanel& panel, QWidget* window, std::function<void(const QString&)> then) override;
    void choose(const SavePanel& panel, QWidget* window, std::function<void(const QString&)> then) override;

    QList<int> scriptedResponses;
    // The last alert run, as it would have shown.
    std::optional<Alert> lastAlert;
    // An absent text answers as a cancelled question.
    QList<std::optional<QString>> scriptedTexts;
    QList<bool> scriptedChecks;
    // Paths that window-modal open panels answer with; none answers as cancelled.
    QList<QString> scriptedPaths;
    // Every alert run, as it was asked.
    QList<Alert> alerts;
};

} // namespace brindlet
