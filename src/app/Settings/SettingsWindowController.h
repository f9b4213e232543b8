#pragma once

#include "app/Kit/Settings/SettingsPane.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace brindlet {

class BuildInfo;
class Displays;
class ServiceTrace;
class SettingsNavigation;
class SettingsRootView;
class SettingsStore;
class WindowManager;

// The settings window: one top-level window, made once, whose content is the sidebar and the
// selected pane. Closing only hides it; a change of text size or contrast rebuilds its content
// and keeps the pane's scroll place.
class SettingsWindowController : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        ServiceTrace& trace;
        const BuildInfo& build;
        Displays& displays;
        // Brings the window to the desktop the user is on; none leaves it where it is.
        WindowManager* windowManager = nullptr;
    };

    SettingsWindowController(Services services, QList<SettingsPane> panes);
    ~SettingsWindowController() override;

    QWidget* window() const { return m_window.get(); }
    SettingsNavigation& navigation() const { return *m_navigation; }
    SettingsRootView* rootView() const { return m_root; }
    // Lays the window out without showing it.
    void layoutIfNeeded();
    // False, and nothing changes, when no pane has the identifier.
    bool select(const QString& pane);
    void show(bool activate);
    // The General pane's choice to get test versions first; revealed until the window closes.
    bool revealsTestVersions() const { return m_revealsTestVersions; }
    void setRevealsTestVersions(bool reveals);
    // "Version 0.9 · Beta · Dev".
    static QString versionLine(const BuildInfo& build);

signals:
    void revealsTestVersionsChanged();
    // Sent first when the window closes (a shortcut recording ends there).
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void keepScrollPlace();
    void bringQuestionAlong(std::optional<quint32> desktop);

    Services m_services;
    std::unique_ptr<SettingsNavigation> m_navigation;
    QList<SettingsPane> m_panes;
    std::unique_ptr<QWidget> m_window;
    SettingsRootView* m_root = nullptr;
    bool m_revealsTestVersions = false;
    class Observation;
    std::unique_ptr<Observation> m_observation;
};

} // namespace brindlet
