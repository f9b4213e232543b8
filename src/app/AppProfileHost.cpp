/*
 * Forwards the profile code's requests to objects that live elsewhere and keeps no results between
 * calls. Parts that may be absent, such as the panel, the hold tracker and the page manager, are
 * looked up on each call, and without them the request is dropped or answered with nothing.
 * Requests that concern tabs and pages also leave a line in the service trace, written before the
 * work is passed on.
 */
#include "app/AppProfileHost.h"

#include "app/Columns/ColumnsController.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageManager.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelSurface.h"
#include "app/PanelShell.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Text/Shortcuts.h"
#include "platform/Displays/Displays.h"

namespace brindlet {

AppProfileHost::AppProfileHost(const AppContext& context, PanelShell& shell)
    : m_context(context), m_shell(shell) {}

SettingsStore& AppProfileHost::settings() {
    return m_context.settings;
}

Dialogs& AppProfileHost::dialogs() {
    return m_context.dialogs;
}

QList<DisplayInfo> AppProfileHost::displays() const {
    return m_context.displays.all();
}

DisplayInfo AppProfileHost::displayUnderPointer() const {
    return m_context.displays.displayUnderPointer();
}

// Until the panel is made there is no display to name, and the answer is nothing.
std::optional<DisplayInfo> AppProfileHost::panelDisplay() const {
    const PanelController* panel = m_shell.panelIfMade();
    return panel ? panel->display() : std::nullopt;
}

bool AppProfileHost::panelShown() const {
    return m_context.shell.panelShown();
}

// Uses panel() and not panelIfMade(): a scroll has to end with an open panel, so a missing one is
// no reason to return.
void AppProfileHost::openPanelByScroll(const DisplayInfo& display) {
    m_shell.panel().open(PanelOpenReason::scroll, display);
}

void AppProfileHost::relayPanel(const std::optional<DisplayInfo>& display) {
    PanelController* panel = m_shell.panelIfMade();
    if (!panel)
        return;
    // The frame goes first, so that the layout asked for next works with the new size. Without a
    // display the panel keeps its frame and is only laid out again.
    if (display)
        panel->applyFrame(*display);
    panel->surface().setNeedsLayout();
}

// Without a tracker the hold is dropped, and so is the matching end. With one, the caller passes
// endHold() the same holds it began.
void AppProfileHost::beginHold(PanelHolds holds) {
    if (PanelHoldTracker* tracker = m_context.shell.panelHolds())
        tracker->begin(holds);
}

void AppProfileHost::endHold(PanelHolds holds) {
    if (PanelHoldTracker* tracker = m_context.shell.panelHolds())
        tracker->end(holds);
}

// Keeps the order of the column controller's all() and looks each title up at the time of the
// call.
QList<std::pair<ColumnID, QString>> AppProfileHost::columns() const {
    QList<std::pair<ColumnID, QString>> all;
    for (const ColumnID& id : m_shell.columns().all())
        all.append({id, m_context.shell.columnTitle(id)});
    return all;
}

QList<ColumnID> AppProfileHost::visibleColumns() const {
    return m_shell.columns().visible();
}

void AppProfileHost::refreshColumns() {
    // A refresh that comes before the columns are ready is dropped, not queued. columns() and
    // visibleColumns() make no such check.
    if (m_shell.columnsReady())
        m_shell.columns().refresh();
}

void AppProfileHost::updateSidebarProfiles() {
    m_shell.updateSidebarProfiles();
}

void AppProfileHost::showSelectedTab(ProfileArea area) {
    m_context.trace.note(rawValue(area) + QStringLiteral(".showSelectedTab"));
    // Receivers get the area's raw value, the same text that begins the trace line.
    emit m_context.events.selectedTabChanged(rawValue(area));
}

void AppProfileHost::pagesSessionChanged() {
    m_context.trace.note(QStringLiteral("pages.sessionChanged"));
    if (PageManager* pages = m_shell.pages())
        pages->sessionChanged();
}

void AppProfileHost::forgetSignIns(const QString& profileID) {
    // Noted even when there is no page manager, so the trace shows the request and not whether
    // sign-ins were forgotten.
    m_context.trace.note(QStringLiteral("pages.forgetSignIns ") + profileID);
    if (PageManager* pages = m_shell.pages())
        pages->forgetSignIns(profileID, std::nullopt);
}

QString AppProfileHost::nextProfileKeys() const {
    // Looked up at each call, so a changed shortcut shows at the next one. A shortcut without a
    // key gives an empty string.
    const std::optional<ShortcutKey> key = Shortcuts::currentKey(u"profiles.next");
    return key ? key->symbol() : QString();
}

void AppProfileHost::usage(const QString& event, const UsageLog::Fields& fields) {
    m_context.shell.usage(event, fields);
}

} // namespace brindlet
