#pragma once

#include "app/Feedback/Updates.h"
#include "app/Login/LoginItemStatus.h"
#include "core/BuildInfo.h"
#include "core/Pages/PageEntry.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsExport.h"
#include "core/Storage/UsageLog.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brindlet {

class AppLanguage;
class Dialogs;
class LoginItemController;
class SettingsStore;
class UpdateDriver;

// The General pane's state and commands beyond plain settings: opening at login, the language,
// updates, the version lines, and export, import and reset of every setting. Main thread only.
class GeneralPaneModel : public QObject {
    Q_OBJECT

public:
    // What the model reaches of the application; a missing call does nothing.
    struct Services {
        Services(SettingsStore& settings, Dialogs& dialogs, BuildInfo build)
            : settings(settings), dialogs(dialogs), build(std::move(build)) {}

        SettingsStore& settings;
        Dialogs& dialogs;
        BuildInfo build;
        std::optional<QString> settingsProblem;
        // Whether starting at login may be turned on.
        bool launchesAtLogin = true;
        LoginItemController* loginItem = nullptr;
        std::shared_ptr<AppLanguage> language;
        std::function<void(const QString& event, const UsageLog::Fields& fields)> usage;
        // Starts a new copy and quits this one.
        std::function<void(bool forLanguage)> relaunch;
        std::function<Updates::Kind()> updateKind;
        std::function<UpdateDriver*()> updateDriver;
        std::function<void()> checkUpdates;
        std::function<bool()> panelShown;
        // With the reason "menu".
        std::function<void()> closePanel;
        std::function<void()> openPanel;
        std::function<bool()> wheelStepsRefused;
        std::function<QList<PageEntry>()> allPages;
        std::function<void(const QString& profile, const QList<PageEntry>& pages)> forgetSignIns;
        std::function<void(const QList<PageEntry>& pages, const QStringList& profiles)> forgetAllPages;
        // The settings window, for the export panel's sheet; null without one.
        std::function<QWidget*()> window;
        // The folder an imported folder must lie in.
        QString home;
    };

    // What reading an import file gives: the document, and the bookmarks of the folders it names
    // that can be used here.
    struct ImportRead {
        std::expected<SettingsDocument, SettingsExport::DecodeError> document;
        QSet<QByteArray> usableFolders;
    };

    explicit GeneralPaneModel(Services services, QObject* parent = nullptr);
    ~GeneralPaneModel() override;

    SettingsStore& settings() const { return m_services.settings; }
    const BuildInfo& buildInfo() const { return m_services.build; }
    const std::optional<QString>& settingsProblem() const { return m_services.settingsProblem; }
    bool canLaunchAtLogin() const { return m_services.launchesAtLogin; }
    // Another program holds wheel steps at the top edge, which then also reach the windows there.
    bool wheelStepsRefused() const { return m_services.wheelStepsRefused && m_services.wheelStepsRefused(); }

    bool revealsTestVersions() const { return m_revealsTestVersions; }
    void setRevealsTestVersions(bool reveals);

    LoginItemStatus loginItemStatus() const { return m_loginItemStatus; }
    bool launchesAtLogin() const;
    void refreshLoginItem();
    void setLaunchesAtLogin(bool on);

    // The chosen language; empty: the system's.
    const QString& language() const { return m_language; }
    QString languageAfterRestart() const;
    QString currentLanguage() const;
    QString systemLanguage() const;
    QStringList languages() const;
    void chooseLanguage(const QString& code);
    bool restartPending() const;
    QFuture<bool> restartForLanguage();

    Updates::Kind updateKind() const;
    QString updatesDescription() const;
    bool automaticallyChecks() const;
    void setAutomaticallyChecks(bool on);
    void checkForUpdates();
    void openPanel();

    QString versionLine() const;
    std::optional<QString> buildLine() const;

    void alertProtected();

    // Export: asks where, then writes what the settings are now.
    void exportSettings();
    // Writes the exported settings atomically off the main thread; the error text when it failed
    // (also shown).
    QFuture<std::optional<QString>> exportTo(const QString& path, const SettingsDocument& document);
    // Import: asks for a file, then reads it.
    void importSettings();
    // Reads the file off the main thread, then tells why it cannot be used or offers to replace
    // the settings with it. True when the settings were replaced.
    QFuture<bool> importFile(const QString& path);
    static ImportRead readImport(const QString& path, const QString& home);
    // Asks, then resets every option (false) or everything (true). True when replaced.
    QFuture<bool> reset(bool all);
    // Installs the document, saves it, records the event, runs `afterSaving` and restarts; puts
    // the old values back when the save fails. True when replaced.
    QFuture<bool> replaceAndRestart(const SettingsDocument& document, const QString& usage,
                                    std::function<void()> afterSaving = {});

signals:
    void changed();

private:
    QFuture<bool> confirmImport(const ImportRead& read, const QString& name);
    void recordUsage(const QString& event, const UsageLog::Fields& fields = {}) const;
    void alertNotSaved(const QString& reason);

    Services m_services;
    bool m_revealsTestVersions = false;
    LoginItemStatus m_loginItemStatus = LoginItemStatus::notRegistered;
    QString m_language;
};

} // namespace brindlet
