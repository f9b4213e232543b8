#pragma once

#include "platform/Dialogs/Dialogs.h"

#include <QList>

class QAbstractButton;
class QMessageBox;

namespace brindlet {

// Dialogs on screen: QMessageBox, a small text question, QFileDialog.
class QtDialogs final : public Dialogs {
public:
    bool isHeadless() const override { return false; }
    int run(Alert& alert) override;
    std::optional<QString> askText(const Alert& alert, const QString& initial) override;
    std::optional<QString> choose(const OpenPanel& panel) override;
    void choose(const OpenPanel& panel, QWidget* window, std::function<void(const QString&)> then) override;
    void choose(const SavePanel& panel, QWidget* window, std::function<void(const QString&)> then) override;

    // Fills a message box with the alert; its buttons in the alert's order.
    static QList<QAbstractButton*> fill(QMessageBox& box, const Alert& alert);
};

} // namespace brindlet
