#pragma once

#include "app/Environment/SettingsPaneHost.h"
#include "core/Columns/ColumnID.h"

#include <QObject>
#include <memory>

namespace brindlet {

class ColumnContent;

// One tool of the application (clipboard, notes, files, ...): it makes and connects its services
// and column contents and offers the few entry points the rest of the application calls. The
// application controller makes the modules in its start order and keeps them until it ends.
class AppModule : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts what the module made; called once, right after it is made.
    virtual void start() {}
    // Called once the whole start sequence has run.
    virtual void appStarted() {}
    // A new content for one of this module's columns; null when the column is not one of its.
    virtual std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) {
        Q_UNUSED(id);
        return {};
    }
    // This tool's pane in the settings window, with the pane's model made for it and held by the
    // view maker; none when the tool has no pane. Called once, when the window is made.
    virtual SettingsPaneView settingsPane(SettingsPaneHost& host) {
        Q_UNUSED(host);
        return {};
    }
};

} // namespace brindlet
