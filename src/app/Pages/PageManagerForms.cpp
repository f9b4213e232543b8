/*
 * Shows one form for both adding and editing a page, and hands what the user entered to a save
 * callback. The two entry points differ only in title, starting values and callback; the
 * callback's bool decides whether the form closes or stays open for another try. Form and manager
 * can each go away while the other remains, so the closures hold them by QPointer and check before
 * use.
 */
#include "app/Kit/SidebarButton.h"
#include "app/Pages/PageForm.h"
#include "app/Pages/PageManager.h"
#include "core/Pages/PageRules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

namespace brindlet {

void PageManager::showForm(const QString& title, bool adding, const PageEntry& values, QWidget* anchor,
                           std::function<bool(const QString&, const QString&, bool)> save) {
    auto* form = new PageForm(title, adding);
    form->addressField()->setText(values.address);
    form->nameField()->setText(values.name);
    form->ownSignIn()->setChecked(values.ownSignIn);
    QPointer<PageForm> weakForm(form);
    form->onDone = [weakForm, save = std::move(save)](const std::optional<QString>& address,
                                                      const QString& name) {
        // No address means the form was ended without saving, so it closes and `save` is not
        // called.
        if (!address) {
            if (weakForm)
                weakForm->close();
            return true;
        }
        // The checkbox is not among the callback's arguments and is read from the form before
        // `save` runs; a form that is gone counts as unchecked.
        const bool own = weakForm && weakForm->ownSignIn()->isChecked();
        if (!save(*address, name, own))
            return false;
        if (weakForm)
            weakForm->close();
        return true;
    };
    form->showAt(anchor, qobject_cast<SidebarButton*>(anchor) != nullptr);
}

void PageManager::showAddForm(QWidget* anchor, const std::optional<QString>& group) {
    QPointer<PageManager> manager(this);
    showForm(tr("Add a Page"), true, PageEntry{}, anchor,
             [manager, group](const QString& address, const QString& name, bool own) {
                 if (!manager)
                     return false;
                 // An empty result from addPage becomes false and so keeps the form open.
                 return (group ? manager->addPage(address, name, own, *group)
                               : manager->addPage(address, name, own))
                     .has_value();
             });
}

void PageManager::showEditForm(const PageEntry& page, QWidget* anchor) {
    QPointer<PageManager> manager(this);
    showForm(tr("Edit Page"), false, page, anchor,
             [manager, id = page.id](const QString& address, const QString& name, bool own) {
                 // A refused change keeps the form open with its reason.
                 return manager && PageRules::normalizedURL(address) &&
                        manager->editPage(id, address, name, own);
             });
}

} // namespace brindlet
