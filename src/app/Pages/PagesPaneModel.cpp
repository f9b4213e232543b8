/*
 * Keeps the add form's texts and problem, and turns the pane's actions into calls on the page
 * manager, the dialogs and the settings. Changes of the form's state are announced with
 * formChanged, and setters given the same value stay silent. The settings, dialogs and pages
 * services are used without a check and must be set, while holds and application may be left
 * empty.
 */
#include "app/Pages/PagesPaneModel.h"

#include "app/Pages/PageForm.h"
#include "app/Pages/PageManager.h"
#include "core/Pages/PageRules.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"

namespace brindlet {

PagesPaneModel::PagesPaneModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

void PagesPaneModel::setNewAddress(const QString& text) {
    if (text == m_newAddress)
        return;
    m_newAddress = text;
    emit formChanged();
}

void PagesPaneModel::setNewName(const QString& text) {
    if (text == m_newName)
        return;
    m_newName = text;
    emit formChanged();
}

void PagesPaneModel::clearForm() {
    if (m_newAddress.isEmpty() && m_newName.isEmpty() && !m_problem)
        return;
    m_newAddress.clear();
    m_newName.clear();
    m_problem.reset();
    emit formChanged();
}

bool PagesPaneModel::add() {
    if (m_services.pages->addPage(m_newAddress, m_newName, false)) {
        clearForm();
        return true;
    }
    // The manager has refused the page. If the address is a valid one, the reason lies elsewhere,
    // and the problem says that the page was not kept.
    m_problem = PageRules::normalizedURL(m_newAddress) ? PageForm::notKept() : PageForm::notAWebAddress();
    emit formChanged();
    return false;
}

void PagesPaneModel::setAddress(const QString& id, const QString& address) {
    const std::optional<PageEntry> page = m_services.pages->page(id);
    // The page may have been removed since its row was made.
    if (!page || !PageRules::normalizedURL(address))
        return;
    m_services.pages->editPage(id, address, page->name, std::nullopt);
}

void PagesPaneModel::signOutOfAll() {
    Alert alert;
    alert.message = tr("Sign out of all pages?");
    alert.informativeText =
        tr("Every page and notes web app is signed out, and their cookies and website data are removed.");
    alert.buttons = {tr("Sign Out"), tr("Cancel")};
    PanelHoldTracker* holds = m_services.holds ? m_services.holds() : nullptr;
    if (holds)
        holds->begin(PanelHolds::modal);
    const int answer = m_services.dialogs->run(alert);
    if (holds)
        holds->end(PanelHolds::modal);
    // Any answer but the first button, "Sign Out", changes nothing.
    if (answer == Dialogs::firstButton)
        m_services.pages->signOutOfAll();
}

QList<PagesPaneModel::AllowedApp> PagesPaneModel::allowedApps() const {
    QList<AllowedApp> apps;
    for (const AllowedAppLink& link : m_services.settings->value(Setting::pagesAllowedAppLinks())) {
        const auto application = m_services.application ? m_services.application(link.scheme) : std::nullopt;
        // Without an application the scheme stands in for the name: "tel" is listed as "tel:",
        // with an empty icon.
        if (application)
            apps.append({link, application->first, application->second, true});
        else
            apps.append({link, link.scheme + u':', QIcon(), false});
    }
    return apps;
}

void PagesPaneModel::removeAllowedApp(const QString& id) {
    QList<AllowedAppLink> links = m_services.settings->value(Setting::pagesAllowedAppLinks());
    // Must match AllowedApp::id(): site "example.com" and scheme "tel" give "example.com tel". An
    // unknown id removes nothing.
    links.removeIf([&](const AllowedAppLink& link) { return link.site + u' ' + link.scheme == id; });
    m_services.settings->set(Setting::pagesAllowedAppLinks(), links);
}

} // namespace brindlet
