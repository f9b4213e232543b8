#pragma once

#include "core/LaunchOptions.h"
#include "core/Settings/ThemeChoice.h"

#include <QObject>
#include <QPalette>
#include <memory>
#include <optional>

namespace brindlet {

class LookProvider;
class SettingsStore;

// The application's look: the light or dark palette of "general.theme" (or of "--appearance"),
// following the desktop when automatic, and the colour wash, contrast and text size read into
// the theme. Main thread only.
class AppLook : public QObject {
    Q_OBJECT

public:
    // The provider is the desktop's, or in the test mode one that never changes.
    AppLook(SettingsStore& settings, const LaunchOptions& options, std::unique_ptr<LookProvider> provider);
    ~AppLook() override;

    bool reduceMotion() const;
    // What the desktop asks for, apart from Brindlet's own theme choice.
    const LookProvider& desktop() const { return *m_provider; }
    // Reads the colour wash, contrast and text size into the theme.
    void readIntoTheme();
    // Applies the theme choice to the application's palette.
    void applyTheme();
    // Applies a changed look setting to the theme; answers whether it was the text size.
    bool settingChanged(const QString& name);

private:
    void readWashAndContrast();
    void applyAppearance(ThemeChoice choice);

    SettingsStore& m_settings;
    const QString m_forcedAppearance;
    std::unique_ptr<LookProvider> m_provider;
    ThemeChoice m_appearance = ThemeChoice::automatic;
    std::optional<QPalette> m_desktopPalette;
};

} // namespace brindlet
