#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Panel/PanelCloseReason.h"
#include "core/Storage/UsageLog.h"

#include <QString>
#include <optional>

namespace brindlet {

class PanelHoldTracker;

// The little of the application shell that tools ask for. The application controller is the
// one implementation.
class AppShell {
public:
    virtual ~AppShell() = default;

    // Records an event when the usage log is open.
    virtual void usage(const QString& event, const UsageLog::Fields& fields = {}) = 0;
    // Whether the panel is opening, open or closing.
    virtual bool panelShown() const = 0;
    // Closes the panel for the reason when it is not closed.
    virtual void closePanel(PanelCloseReason reason) = 0;
    // Null before the panel is made.
    virtual PanelHoldTracker* panelHolds() = 0;
    // Items are dragged out of the panel: it steps aside once they leave it, and nothing else
    // closes it until the drag ends.
    virtual void dragOutBegan() {}
    virtual void dragOutEnded() {}
    // The label over a column's card while a drop hovers it; none hides the highlight.
    virtual void dropHover(const ColumnID& id, const std::optional<QString>& label, bool refused) {
        Q_UNUSED(id);
        Q_UNUSED(label);
        Q_UNUSED(refused);
    }
    virtual void dropEnded() {}
    // A column's title as the sidebar and menus show it.
    virtual QString columnTitle(const ColumnID& id) const = 0;
    // The version line of the about panel.
    virtual QString aboutCredits() const = 0;
    // Starts `program` as the new copy of the application, then quits this one.
    virtual void relaunch(const QString& program) = 0;
};

} // namespace brindlet
