/*
 * Builds a question about a link to another app, runs it as a modal dialog and reports whether the
 * user chose to open the target. The rule entry worked out before the dialog decides whether a
 * checkbox is shown, and that same entry is stored if the box is ticked and the link opened.
 */
#include "app/Pages/AppLinkQuestion.h"

#include "app/Environment/AppShell.h"
#include "core/Pages/AllowedAppLink.h"
#include "core/Pages/PageRules.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

namespace brindlet {

std::optional<QString> AppLinkQuestion::applicationName(const QString& scheme) const {
    // Parsing the scheme as a URL rejects malformed or empty ones and gives it in lower case, so
    // "ZOOM" is looked up as "zoom".
    const QUrl probe(scheme + u':');
    if (!probe.isValid() || probe.scheme().isEmpty() || !m_services.applicationName)
        return std::nullopt;
    return m_services.applicationName(probe.scheme());
}

bool AppLinkQuestion::ask(const QUrl& target, const std::optional<QUrl>& page, bool mayAllowAlways,
                          const QSet<QString>& webSchemes) {
    Alert alert;
    alert.message = tr("Open this link?");
    // The cut comes after encoding and affects only the text shown; the target itself stays whole.
    const QString link = target.toString(QUrl::FullyEncoded).left(longestLink);
    const QString host = page ? page->host(QUrl::FullyEncoded) : QString();
    alert.informativeText = host.isEmpty()
                                //: The link is the address of another app's link
                                ? tr("This page wants to open “%1” in another app.").arg(link)
                                //: %1 is a web site's host, %2 the address of another app's link
                                : tr("%1 wants to open “%2” in another app.").arg(host, link);
    alert.buttons = {tr("Cancel"), tr("Open")};
    alert.style = Alert::Style::question;
    const std::optional<AllowedAppLink> offered =
        mayAllowAlways ? PageRules::allowedAppLink(page, target, webSchemes) : std::nullopt;
    if (offered) {
        const std::optional<QString> app = applicationName(target.scheme());
        alert.checkboxTitle = app && !app->isEmpty()
                                  //: %1 is the name of an app, like Zoom
                                  ? tr("Always allow this site to open %1").arg(*app)
                                  : tr("Always allow this site to open these links");
    }
    // The hold spans the whole run of the dialog, and the one pointer kept here pairs its begin
    // with its end.
    PanelHoldTracker* holds = m_services.shell.panelHolds();
    if (holds)
        holds->begin(PanelHolds::modal);
    const int response = m_services.dialogs.run(alert);
    if (holds)
        holds->end(PanelHolds::modal);
    // Open is second in the button list; every other response counts as no.
    const bool open = response == Dialogs::secondButton;
    // Ticking the box and then cancelling stores nothing. The list is read after the dialog, so
    // entries added while it was up are kept.
    if (open && offered && alert.checkboxChecked)
        m_services.settings.set(
            Setting::pagesAllowedAppLinks(),
            AllowedAppLinks::adding(*offered, m_services.settings.value(Setting::pagesAllowedAppLinks())));
    return open;
}

} // namespace brindlet
