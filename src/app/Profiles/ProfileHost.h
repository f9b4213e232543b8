#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Displays/DisplayInfo.h"
#include "core/Panel/PanelHolds.h"
#include "core/Profiles/ProfileArea.h"
#include "core/Storage/UsageLog.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace brindlet {

class Dialogs;
class SettingsStore;

// All the profile manager reaches outside itself: the settings, the screens, the panel, the
// columns, the sidebar, the tools whose owner may change, dialogs and the usage log. The profiles
// module hands in the application's; tests hand in InMemoryProfileHost. Main thread only.
class ProfileHost {
public:
    virtual ~ProfileHost() = default;

    virtual SettingsStore& settings() = 0;
    virtual Dialogs& dialogs() = 0;

    // Every screen; may be empty.
    virtual QList<DisplayInfo> displays() const = 0;
    virtual DisplayInfo displayUnderPointer() const = 0;
    // The display the panel is on or was last opened on.
    virtual std::optional<DisplayInfo> panelDisplay() const = 0;
    // Opening, open or closing.
    virtual bool panelShown() const = 0;
    virtual void openPanelByScroll(const DisplayInfo& display) = 0;
    // Places the panel anew on its display (it takes "panel.height") and lays its content out.
    virtual void relayPanel(const std::optional<DisplayInfo>& display) = 0;
    virtual void beginHold(PanelHolds holds) = 0;
    virtual void endHold(PanelHolds holds) = 0;

    // Every column (built-in first, then pages) with its title, and the visible ones.
    virtual QList<std::pair<ColumnID, QString>> columns() const = 0;
    virtual QList<ColumnID> visibleColumns() const = 0;
    virtual void refreshColumns() = 0;
    virtual void updateSidebarProfiles() = 0;

    // The files or notes column shows its selected tab again from the settings.
    virtual void showSelectedTab(ProfileArea area) = 0;
    // The page manager rechecks which web session applies.
    virtual void pagesSessionChanged() = 0;
    // Removes a profile's own website data and remembered sign-ins, of all pages.
    virtual void forgetSignIns(const QString& profileID) = 0;

    // The keys of Next Profile as users read them; empty when the shortcut is off.
    virtual QString nextProfileKeys() const = 0;

    virtual void usage(const QString& event, const UsageLog::Fields& fields = {}) = 0;
};

} // namespace brindlet
