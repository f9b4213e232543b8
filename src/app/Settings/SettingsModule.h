#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <QString>
#include <memory>
#include <optional>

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
    // Closes the panel and shows the window, at the pane when one is given. Alt+Ctrl reveal the
    // test versions.
    void show(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers);
    // Makes and lays out the window without showing it.
    void prewarm();

signals:
    void windowMade(SettingsWindowController* window);

private:
    SettingsWindowController& makeWindow();

    const AppContext m_context;
    std::unique_ptr<SettingsWindowController> m_window;
};

} // namespace brindlet
