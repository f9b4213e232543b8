#pragma once

#include "platform/Dialogs/Dialogs.h"

namespace brindlet {

// Dialogs on screen: QMessageBox, a small text question, QFileDialog.
class QtDialogs final : public Dialogs {
public:
    bool isHeadless() const override { return false; }
    int run(Alert& alert) override;
    std::optional<QString> askText(const Alert& alert, const QString& initial) override;
    std::optional<QString> choose(const OpenPanel& panel) override;
    void choose(const SavePanel& panel, QWidget* window, std::function<void(const QString&)> then) override;
};

} // namespace brindlet
