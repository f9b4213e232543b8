/*
 * Carries out what the General pane asks for: opening at login, language, updates, and export,
 * import and reset of the settings. The services it is built with do the work, and most may be
 * absent, so calls check for them first. Values shown in the pane are cached here or asked for on
 * demand, and changed() tells listeners to read them again. Import and reset both end in
 * replaceAndRestart, which swaps the settings document, saves it and only then relaunches. Slow
 * steps return futures whose continuations come back through continueOn with this model as
 * context.
 */
#include "app/Settings/GeneralPaneModel.h"

#include "app/Feedback/UpdateDriver.h"
#include "app/Login/LoginItemController.h"
#include "core/Continuation.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/GeneralPaneRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/WholeFile.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Language/AppLanguage.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

namespace {

// Gives early exits the same QFuture type as the paths that really wait. The future is already
// finished when returned, so a continuation attached later still gets the value.
QFuture<bool> finished(bool value) {
    QPromise<bool> promise;
    promise.start();
    promise.addResult(value);
    promise.finish();
    return promise.future();
}

// A promise that several continuations share; finished once.
class Outcome {
public:
    // QPromise can be moved but not copied, so the shared pointer lets each lambda that captures
    // an Outcome by value hold the same promise. If the last copy goes without finish(),
    // QPromise's destructor cancels the future, so a waiter is not left hanging.
    Outcome() : m_promise(std::make_shared<QPromise<bool>>()) { m_promise->start(); }
    QFuture<bool> future() const { return m_promise->future(); }
    // Const because lambdas hold their captured copy as const; the promise behind the pointer
    // still changes.
    void finish(bool value) const {
        m_promise->addResult(value);
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<bool>> m_promise;
};

// Puts curly quotation marks around a file name for the alerts, so Notes.txt becomes “Notes.txt”.
QString quoted(const QString& name) {
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

} // namespace

GeneralPaneModel::GeneralPaneModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    // An empty m_language stands for "follow the system", which is how a missing choice is kept
    // here.
    if (m_services.language)
        m_language = m_services.language->chosen().value_or(QString());
    if (m_services.loginItem) {
        m_loginItemStatus = m_services.loginItem->status();
        // The controller's signal may come without a new status, so the status is compared with
        // the cached one. The cache is set before changed() goes out, so that a slot calling
        // launchesAtLogin() reads the new value.
        connect(m_services.loginItem, &LoginItemController::changed, this, [this] {
            const LoginItemStatus status = m_services.loginItem->status();
            if (status == m_loginItemStatus)
                return;
            m_loginItemStatus = status;
            emit changed();
        });
    }
}

GeneralPaneModel::~GeneralPaneModel() = default;

// Does nothing without a usage service, so callers need no check of their own.
void GeneralPaneModel::recordUsage(const QString& event, const UsageLog::Fields& fields) const {
    if (m_services.usage)
        m_services.usage(event, fields);
}

void GeneralPaneModel::setRevealsTestVersions(bool reveals) {
    if (reveals == m_revealsTestVersions)
        return;
    m_revealsTestVersions = reveals;
    emit changed();
}

// Opening at login

bool GeneralPaneModel::launchesAtLogin() const {
    // An item that waits for approval counts as on: the user has asked for it, and showing it as
    // off would hide that request.
    return m_loginItemStatus == LoginItemStatus::enabled ||
           m_loginItemStatus == LoginItemStatus::requiresApproval;
}

// Asks the controller to look again, then compares. If refresh() itself emits the controller's
// signal, the connected lambda has already updated the cache, and the comparison below keeps
// changed() from going out twice.
void GeneralPaneModel::refreshLoginItem() {
    if (!m_services.loginItem)
        return;
    m_services.loginItem->refresh();
    const LoginItemStatus status = m_services.loginItem->status();
    if (status == m_loginItemStatus)
        return;
    m_loginItemStatus = status;
    emit changed();
}

void GeneralPaneModel::setLaunchesAtLogin(bool on) {
    if (!canLaunchAtLogin() || !m_services.loginItem)
        return;
    if (on)
        m_services.loginItem->turnOn(QStringLiteral("settings"), false);
    else
        m_services.loginItem->turnOff();
    // The status is read back rather than assumed from the argument, since turning on may end in
    // requiresApproval or leave the status as it was. As in refreshLoginItem(), the comparison
    // also avoids a second changed() if the signal handler ran first.
    const LoginItemStatus status = m_services.loginItem->status();
    if (status != m_loginItemStatus) {
        m_loginItemStatus = status;
        emit changed();
    }
}

// Language

QString GeneralPaneModel::systemLanguage() const {
    // Without a language service the system, current and listed languages all come out as "en", so
    // the three answers agree with each other.
    return m_services.language ? m_services.language->systemDefault() : QStringLiteral("en");
}

QString GeneralPaneModel::currentLanguage() const {
    return m_services.language ? m_services.language->current() : QStringLiteral("en");
}

QStringList GeneralPaneModel::languages() const {
    return m_services.language ? m_services.language->byName() : QStringList{QStringLiteral("en")};
}

// Resolves the "follow the system" case to a real code: with an empty m_language and a system
// default of "de" this gives "de", while a chosen "fr" gives "fr".
QString GeneralPaneModel::languageAfterRestart() const {
    return m_language.isEmpty() ? systemLanguage() : m_language;
}

// An empty code clears the stored choice and is logged as "system". Storing and logging happen
// even when the code is unchanged; only changed() depends on a difference. The running language is
// not switched here, which is why restartPending() compares it with the one after a restart.
void GeneralPaneModel::chooseLanguage(const QString& code) {
    if (m_services.language)
        m_services.language->setChosen(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    recordUsage(QStringLiteral("language.chosen"),
                {{QStringLiteral("language"), code.isEmpty() ? QStringLiteral("system") : code}});
    if (code == m_language)
        return;
    m_language = code;
    emit changed();
}

bool GeneralPaneModel::restartPending() const {
    return GeneralPaneRules::restartPending(canLaunchAtLogin(), languageAfterRestart(), currentLanguage());
}

// Checks that the store is not protected, flushes it, then relaunches. The flush has to finish
// first, or the new process could read settings that lack the latest changes. The future gives
// false if restarting is not possible here, the store is protected or saving fails, the last two
// after an alert.
QFuture<bool> GeneralPaneModel::restartForLanguage() {
    if (!canLaunchAtLogin())
        return finished(false);
    Outcome outcome;
    // The lambdas below capture this by reference, which binds to the store itself and not to the
    // local name, so it stays valid after this method returns.
    SettingsStore& settings = m_services.settings;
    continueOn(settings.isProtected(), this, [this, outcome, &settings](bool isProtected) {
        if (isProtected) {
            alertProtected();
            outcome.finish(false);
            return;
        }
        continueOn(settings.flush(), this, [this, outcome](const SettingsStore::SaveResult& saved) {
            if (!saved) {
                alertNotSaved(saved.error().description());
                outcome.finish(false);
                return;
            }
            if (m_services.relaunch)
                m_services.relaunch(true);
            outcome.finish(true);
        });
    });
    return outcome.future();
}

// Updates

Updates::Kind GeneralPaneModel::updateKind() const {
    return m_services.updateKind ? m_services.updateKind() : Updates::Kind{Updates::Kind::Way::none};
}

QString GeneralPaneModel::updatesDescription() const {
    // Only the way "none" falls through to the reason carried by the kind; the other two have
    // fixed texts.
    const Updates::Kind kind = updateKind();
    switch (kind.way) {
    case Updates::Kind::Way::framework:
        return tr("Brindlet looks for a new version once a day and asks before installing it.");
    case Updates::Kind::Way::appStore:
        return tr("Updates come through the software centre.");
    case Updates::Kind::Way::none:
        break;
    }
    return kind.reason;
}

bool GeneralPaneModel::automaticallyChecks() const {
    // The driver is fetched on each call and not cached, and may be null even when the function is
    // set. No driver reads as not checking.
    UpdateDriver* driver = m_services.updateDriver ? m_services.updateDriver() : nullptr;
    return driver && driver->automaticallyChecks();
}

void GeneralPaneModel::setAutomaticallyChecks(bool on) {
    UpdateDriver* driver = m_services.updateDriver ? m_services.updateDriver() : nullptr;
    if (!driver)
        return;
    driver->setAutomaticallyChecks(on);
    // Sent without comparing values, because the state lives in the driver and the model has no
    // earlier copy to compare with.
    emit changed();
}

void GeneralPaneModel::checkForUpdates() {
    // The panel is closed before the check starts, and only if it can be seen to be open.
    if (m_services.panelShown && m_services.panelShown() && m_services.closePanel)
        m_services.closePanel();
    if (m_services.checkUpdates)
        m_services.checkUpdates();
}

void GeneralPaneModel::openPanel() {
    if (m_services.openPanel)
        m_services.openPanel();
}

QString GeneralPaneModel::versionLine() const {
    return GeneralPaneRules::versionLine(m_services.build);
}

std::optional<QString> GeneralPaneModel::buildLine() const {
    return GeneralPaneRules::buildLine(m_services.build);
}

// Alerts

void GeneralPaneModel::alertProtected() {
    Alert alert{tr("The settings could not be saved."),
                tr("Their file is damaged and could not be set aside, so it is not written over. Nothing "
                   "was changed.")};
    m_services.dialogs.run(alert);
}

void GeneralPaneModel::alertNotSaved(const QString& reason) {
    Alert alert{tr("The settings could not be saved."), reason};
    m_services.dialogs.run(alert);
}

// Export

void GeneralPaneModel::exportSettings() {
    // What the settings are when asked: a change made while the panel is open is not exported.
    const SettingsDocument document = m_services.settings.document();
    SavePanel panel;
    //: Title of the panel that exports the settings
    panel.message = tr("Export Settings");
    //: The file name proposed for exported settings
    panel.fileName =
        tr("Brindlet Settings") + QLatin1Char('.') + QLatin1String(SettingsExport::fileExtension);
    panel.nameFilters = {tr("Brindlet settings (*.%1)").arg(QLatin1String(SettingsExport::fileExtension))};
    // The callback may run after this model is gone, so it holds a guarded pointer and then does
    // nothing. The document is captured by value for the same reason.
    QPointer<GeneralPaneModel> self(this);
    m_services.dialogs.choose(panel, m_services.window ? m_services.window() : nullptr,
                              [self, document](const QString& path) {
                                  if (self)
                                      self->exportTo(path, document);
                              });
    recordUsage(QStringLiteral("settings.exported"));
}

// Encodes on the calling thread, then writes on a pool thread. The future holds no value on
// success and the error text on failure, after the alert has been shown.
QFuture<std::optional<QString>> GeneralPaneModel::exportTo(const QString& path,
                                                           const SettingsDocument& document) {
    const auto encoded = SettingsExport::encode(document, QDateTime::currentDateTimeUtc());
    QFuture<std::optional<QString>> written;
    if (!encoded) {
        // An encoding failure becomes a finished future, so it passes through the same
        // continuation as a write failure and is reported in one place.
        QPromise<std::optional<QString>> promise;
        promise.start();
        promise.addResult(std::optional<QString>(tr("The settings could not be written as a file.")));
        promise.finish();
        written = promise.future();
    } else {
        // Path and bytes are copied into the task, so the pool thread touches nothing that belongs
        // to the model.
        written = QtConcurrent::run([path, bytes = *encoded]() -> std::optional<QString> {
            if (const auto written = WholeFile::write(path, bytes); !written)
                return WholeFile::description(written.error());
            return std::nullopt;
        });
    }
    return continueOn(written, this, [this](const std::optional<QString>& error) {
        if (error)
            alertNotSaved(*error);
        return error;
    });
}

// Import

void GeneralPaneModel::importSettings() {
    OpenPanel panel;
    //: Title of the panel that imports settings
    panel.message = tr("Import Settings");
    panel.nameFilters = {tr("Brindlet settings (*.%1)").arg(QLatin1String(SettingsExport::fileExtension))};
    // No path means no file was picked, and nothing happens.
    const std::optional<QString> path = m_services.dialogs.choose(panel);
    if (path)
        importFile(*path);
}

// Runs on a pool thread, so it takes what it needs as arguments and uses no member. A file that
// fails to decode returns early with its error and an empty folder set.
GeneralPaneModel::ImportRead GeneralPaneModel::readImport(const QString& path, const QString& home) {
    ImportRead read{SettingsExport::decodeFile(path), {}};
    if (!read.document)
        return read;
    for (const FolderReference& folder : SettingsExport::chosenLocations(*read.document)) {
        // Folders are remembered by bookmark, the key confirmImport() looks them up by.
        if (GeneralPaneRules::isUsableFolder(folder, home))
            read.usableFolders.insert(folder.bookmark);
    }
    return read;
}

QFuture<bool> GeneralPaneModel::importFile(const QString& path) {
    Outcome outcome;
    const QString home = m_services.home;
    const QString name = QFileInfo(path).fileName();
    continueOn(QtConcurrent::run([path, home] { return readImport(path, home); }), this,
               [this, outcome, name](const ImportRead& read) {
                   // confirmImport() returns a future of its own, so a second continuation passes
                   // its result on to the outcome the caller holds.
                   continueOn(confirmImport(read, name), this,
                              [outcome](bool replaced) { outcome.finish(replaced); });
               });
    return outcome.future();
}

QFuture<bool> GeneralPaneModel::confirmImport(const ImportRead& read, const QString& name) {
    if (!read.document) {
        Alert alert;
        // A newer format gets its own text because the remedy differs: updating the app rather
        // than choosing another file.
        if (read.document.error() == SettingsExport::DecodeError::NewerFormat) {
            alert.message = tr("%1 was made by a newer Brindlet.").arg(quoted(name));
            alert.informativeText = tr("Update Brindlet to import it.");
        } else {
            alert.message = tr("%1 does not contain Brindlet settings.").arg(quoted(name));
            alert.informativeText = tr("Choose a file made with Export Settings.");
        }
        m_services.dialogs.run(alert);
        return finished(false);
    }
    const QSet<QByteArray> usable = read.usableFolders;
    // The current document goes in along with the imported one, and the merge asks for each folder
    // through the set made on the pool thread, so folders are not checked again here.
    const SettingsDocument merged = SettingsExport::importing(
        *read.document, m_services.settings.document(),
        [usable](const FolderReference& folder) { return usable.contains(folder.bookmark); });
    Alert question{tr("Replace all settings with the ones in %1?").arg(quoted(name)),
                   tr("Brindlet restarts to use them. Your clipboard history and sign-ins stay as they are."),
                   {tr("Replace and Restart"), tr("Cancel")},
                   Alert::Style::question};
    // Only the first button confirms; any other answer leaves the settings untouched.
    if (m_services.dialogs.run(question) != Dialogs::firstButton)
        return finished(false);
    return replaceAndRestart(merged, QStringLiteral("settings.imported"));
}

// Reset

QFuture<bool> GeneralPaneModel::reset(bool all) {
    Alert question;
    question.style = Alert::Style::warning;
    question.message = all ? tr("Reset everything?") : tr("Reset all settings?");
    question.informativeText =
        all ? tr("Brindlet goes back to how it starts: your pages and folder tabs go, and so do profiles, "
                 "shortcuts, the look and every option. The pages' sign-ins go with them. Your notes, files "
                 "and clipboard history stay. Brindlet restarts.")
            : tr("Every option goes back to how Brindlet starts: profiles, the panel's arrangement, "
                 "shortcuts and the look. Your pages and folder tabs stay, and so do your notes, files and "
                 "clipboard history. Profiles other than Default go, with their own sign-ins. Brindlet "
                 "restarts.");
    question.buttons = {tr("Reset and Restart"), tr("Cancel")};
    if (m_services.dialogs.run(question) != Dialogs::firstButton)
        return finished(false);

    // The profiles that own pages are gathered now, because replaceAndRestart() swaps the document
    // before the cleanup runs and the list could no longer be read from it. The pages are fetched
    // here for the same reason.
    QStringList owners;
    for (const Profile& profile : Profiles::sanitized(m_services.settings.value(Setting::profiles()))) {
        if (profile.own.contains(ProfileArea::pages))
            owners.append(profile.id);
    }
    const QList<PageEntry> pages = m_services.allPages ? m_services.allPages() : QList<PageEntry>();
    const SettingsDocument document = SettingsExport::reset(m_services.settings.document(), !all);
    // Runs only after the new settings are saved, so a failed save loses no sign-ins. Sign-ins of
    // page-owning profiles are forgotten in both kinds of reset; forgetAllPages runs only for a
    // full one. With two owners and all false, that is two forgetSignIns calls and nothing more.
    auto forget = [services = m_services, owners, pages, all] {
        if (services.forgetSignIns) {
            for (const QString& profile : owners)
                services.forgetSignIns(profile, pages);
        }
        if (all && services.forgetAllPages)
            services.forgetAllPages(pages, owners);
    };
    return replaceAndRestart(
        document, all ? QStringLiteral("settings.resetAll") : QStringLiteral("settings.reset"), forget);
}

// The order matters: check protection, keep the old document, replace, flush, then log, clean up
// and relaunch. The future gives true only once the new document is saved; until then nothing
// outside the store has been changed.
QFuture<bool> GeneralPaneModel::replaceAndRestart(const SettingsDocument& document, const QString& usage,
                                                  std::function<void()> afterSaving) {
    Outcome outcome;
    SettingsStore& settings = m_services.settings;
    continueOn(
        settings.isProtected(), this,
        [this, outcome, &settings, document, usage, afterSaving = std::move(afterSaving)](bool isProtected) {
            if (isProtected) {
                alertProtected();
                outcome.finish(false);
                return;
            }
            // Taken after the protection check has answered, so it holds the settings as they are
            // just before the swap, including changes made while waiting.
            const SettingsDocument kept = settings.document();
            settings.replaceAll(document);
            continueOn(
                settings.flush(), this,
                [this, outcome, &settings, kept, usage, afterSaving](const SettingsStore::SaveResult& saved) {
                    if (!saved) {
                        // Puts the old document back in the store, so the running app does not go
                        // on with settings that never reached the disk. It comes before the alert,
                        // so the old values are already in place while the message is shown.
                        settings.replaceAll(kept);
                        alertNotSaved(saved.error().description());
                        outcome.finish(false);
                        return;
                    }
                    recordUsage(usage);
                    // Must come before the relaunch, which may end this process.
                    if (afterSaving)
                        afterSaving();
                    if (m_services.relaunch)
                        m_services.relaunch(false);
                    outcome.finish(true);
                });
        });
    return outcome.future();
}

} // namespace brindlet
