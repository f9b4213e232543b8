#pragma once

#include "core/Timers/TimerHandle.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brindlet {

class ApplicationIndex;
class ClipboardService;
class Clock;
class Dialogs;
class PasteDriver;
class SettingsStore;

// What the Clipboard settings pane shows beyond its keys: whether pasting into other applications
// works (read again every 2 s while the settings window shows), the never-keep list resolved to
// applications, and clearing the history. Main thread only.
class ClipboardPaneModel : public QObject {
    Q_OBJECT

public:
    static constexpr double pollInterval = 2.0;

    struct Services {
        SettingsStore* settings = nullptr;
        Dialogs* dialogs = nullptr;
        Clock* clock = nullptr;
        PasteDriver* paste = nullptr; // none: the application cannot paste
        ClipboardService* clipboard = nullptr;
        std::shared_ptr<const ApplicationIndex> apps;
        QStringList applicationFolders; // where "Add App…" looks, and the only places it takes
        std::function<bool()> windowVisible;
        std::function<QWidget*()> window;
    };

    // One never-keep entry as shown.
    struct SensitiveApp {
        QString id;
        QString name;
        QIcon icon;
        bool found = false; // installed here
    };

    explicit ClipboardPaneModel(Services services, QObject* parent = nullptr);

    bool hasPasteDriver() const { return m_services.paste != nullptr; }
    bool pasteAllowed() const { return m_pasteAllowed; }
    void refreshPermissions();
    // Reads the permission now and keeps reading it while the settings window shows.
    void watchPermissions();
    bool isPolling() const { return bool(m_poll); }

    QList<SensitiveApp> sensitiveApps() const;
    void addSensitiveApp();
    // A desktop entry's file under one of the folders, as its desktop-file id.
    static std::optional<QString> desktopID(const QString& file, const QStringList& folders);
    void addSensitiveID(const QString& id);
    void removeSensitiveApp(const QString& id);
    void restoreStandardList();

    void clearHistory();

signals:
    void permissionsChanged();

private:
    Services m_services;
    bool m_pasteAllowed = false;
    TimerHandle m_poll;
};

} // namespace brindlet
