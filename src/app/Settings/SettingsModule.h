#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <memory>

namespace brindlet {

class SettingsWindowController;

// The settings window, made when first shown or prewarmed and kept.
class SettingsModule : public AppModule {
    Q_OBJECT

public:
    explicit SettingsModule(const AppContext& context);
    ~SettingsModule() override;

    // Nothing until made.
    SettingsWindowController* window() const { return m_window.get(); }
    // The window, made now when it was not there.
    SettingsWindowController& makeWindow();

signals:
    void windowMade(SettingsWindowController* window);

private:
    const AppContext m_context;
    std::unique_ptr<SettingsWindowController> m_window;
};

} // namespace brindlet
