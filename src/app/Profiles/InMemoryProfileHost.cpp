/*
 * Answers the profile manager from plain public fields and writes down what it is told to do.
 * Queries read the fields or the settings store, while commands add a line of text to `calls`, in
 * order of arrival. Opening the panel and modal holds also change the state, so later answers fit
 * what was asked. callsStarting() picks lines out of that record.
 */
#include "app/Profiles/InMemoryProfileHost.h"

#include "core/Settings/Setting.h"

namespace brindlet {

// Gives the built-in columns their raw IDs as titles.
InMemoryProfileHost::InMemoryProfileHost(const SettingsDocument& document) : store(document, nullptr) {
    for (const ColumnID& id : ColumnID::builtIn)
        allColumns.append({id, id.rawValue});
}

DisplayInfo InMemoryProfileHost::displayUnderPointer() const {
    if (!screens.isEmpty())
        return screens.first();
    // Without screens the pointer is still on a display, 1440 wide, although displays() is empty.
    DisplayInfo standBy;
    standBy.frame = QRectF(0, 0, 1440, 900);
    return standBy;
}

void InMemoryProfileHost::openPanelByScroll(const DisplayInfo& display) {
    // After this panelShown() and panelDisplay() answer as for a panel open on that display.
    panelOpen = true;
    panelOn = display;
    calls.append(QStringLiteral("openPanelByScroll %1").arg(display.frame.width()));
}

void InMemoryProfileHost::relayPanel(const std::optional<DisplayInfo>& display) {
    calls.append(display ? QStringLiteral("relayPanel %1").arg(display->frame.width())
                         : QStringLiteral("relayPanel"));
}

void InMemoryProfileHost::beginHold(PanelHolds holds) {
    // Other holds are recorded but not counted; a balanced begin and end brings the count back to
    // where it was.
    if (holds.contains(PanelHolds::modal))
        ++modalHolds;
    calls.append(QStringLiteral("beginHold"));
}

void InMemoryProfileHost::endHold(PanelHolds holds) {
    if (holds.contains(PanelHolds::modal))
        --modalHolds;
    calls.append(QStringLiteral("endHold"));
}

QList<ColumnID> InMemoryProfileHost::visibleColumns() const {
    QList<ColumnID> visible;
    for (const QString& id : store.value(Setting::visibleColumns()))
        visible.append(ColumnID(id));
    return visible;
}

void InMemoryProfileHost::showSelectedTab(ProfileArea area) {
    calls.append(QStringLiteral("showSelectedTab ") + rawValue(area));
}

void InMemoryProfileHost::forgetSignIns(const QString& profileID) {
    calls.append(QStringLiteral("forgetSignIns ") + profileID);
}

void InMemoryProfileHost::usage(const QString& event, const UsageLog::Fields& fields) {
    QString line = QStringLiteral("usage ") + event;
    // Fields follow the event as " key=value", in the order the container gives them.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        line += u' ' + it.key() + u'=' + *it;
    calls.append(line);
}

QStringList InMemoryProfileHost::callsStarting(const QString& prefix) const {
    QStringList found;
    for (const QString& call : calls) {
        if (call.startsWith(prefix))
            found.append(call);
    }
    return found;
}

} // namespace brindlet
