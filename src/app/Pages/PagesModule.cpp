/*
 * Connects the page manager with the rest of the app: it builds the services the manager works
 * with, passes on events about the panel, the screens and the columns, and hands out column
 * contents and the settings pane. The constructor sets everything up, and start then sets the
 * manager going and watches the media setting. Column contents belong to whoever asked for them;
 * the module keeps weak pointers to refresh them. forgetSignIns stands apart from all this and
 * works without a module.
 */
#include "app/Pages/PagesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Pages/AppLinkQuestion.h"
#include "app/Pages/PageColumnController.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesPane.h"
#include "app/Pages/PagesPaneModel.h"
#include "app/Pages/TestPages.h"
#include "app/Web/KeychainSignIns.h"
#include "app/Web/LazyWebPages.h"
#include "core/Pages/PageColumn.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Idle/IdleSource.h"
#include "platform/Keychain/SecretStore.h"
#include "platform/Memory/PhysicalMemory.h"
#include "platform/Power/LowPowerMode.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

namespace brindlet {

namespace {

// In milliseconds: the longest that forgetSignIns waits for the keyring before its caller goes on.
constexpr int forgetWaitMs = 10000;

QString iconFolder(const DataRoot& root) {
    return QDir(root.path()).filePath(QStringLiteral("Pages/Icons"));
}

} // namespace

// Members are built in the order of their declaration, and several take plain pointers or
// references to earlier ones: the web views to the test pages, the keeper to the secret store, the
// manager to the views, the keeper and the idle source. Moving a declaration in the header can
// therefore hand out a pointer that is not set yet. Test pages exist just when the platform does
// not load web pages; otherwise the views get null.
PagesModule::PagesModule(const AppContext& context, std::shared_ptr<WindowManager> windowManager)
    : m_context(context),
      m_testPages(context.platform.choices->loadsWebPages ? nullptr : std::make_unique<TestPages>()),
      m_web(std::make_unique<LazyWebPages>(
          context.dataRoot.path(), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
          context.clock, m_testPages.get(), &context.displays, std::move(windowManager))),
      m_idle(IdleSource::make(context.clock)),
      // Without a keyring on the session bus no sign-in is remembered.
      m_secrets(context.platform.makeSecrets()),
      m_signInKeeper(m_secrets ? std::make_unique<KeychainSignIns>(
                                     *m_secrets, signInService(context.build.bundleIdentifier))
                               : nullptr),
      m_manager(std::make_unique<PageManager>(PageManager::Services{
          .settings = context.settings,
          .clock = context.clock,
          .dialogs = context.dialogs,
          .handOff = context.handOff,
          .shell = context.shell,
          .trace = context.trace,
          .views = *m_web,
          .stores = *m_web,
          .iconFolder = iconFolder(context.dataRoot),
          .loadsWebPages = context.platform.choices->loadsWebPages,
          .physicalMemory = PhysicalMemory::total(),
          .signInKeeper = m_signInKeeper.get(),
          .idleSeconds = [idle = m_idle.get()] { return idle->secondsSinceLastInput(); },
          .lowPower = &LowPowerMode::isOn,
      })) {
    m_appLinks = std::make_unique<AppLinkQuestion>(AppLinkQuestion::Services{
        .settings = context.settings,
        .dialogs = context.dialogs,
        .shell = context.shell,
        .applicationName =
            [applications = context.platform.applications](const QString& scheme) -> std::optional<QString> {
            const auto entry = applications->defaultForScheme(scheme);
            return entry ? std::optional(entry->name) : std::nullopt;
        },
    });
    // Set after m_appLinks exists, since the callback uses it without a check. An empty page URL
    // becomes nullopt, so the question can tell a link without a page from one with a page. The
    // web schemes are read from the manager at each question.
    m_manager->setAppLinkQuestion([this](const QUrl& target, const QUrl& page, bool mayAllowAlways) {
        return m_appLinks->ask(target, page.isEmpty() ? std::nullopt : std::optional(page), mayAllowAlways,
                               m_manager->webSchemes());
    });
    AppEvents& events = context.events;
    connect(&events, &AppEvents::panelOpening, this, [this] { m_manager->panelVisibilityChanged(true); });
    connect(&events, &AppEvents::panelClosed, this, [this] { m_manager->panelVisibilityChanged(false); });
    connect(&events, &AppEvents::screensChanged, this, [this] { m_manager->screensChanged(); });
    connect(&events, &AppEvents::pageColumnsChanged, this, [this] {
        // Contents that are gone leave the map first, so it does not grow with columns closed long
        // ago. The lock below then keeps each remaining column alive while it refreshes.
        std::erase_if(m_columns, [](const auto& entry) { return entry.second.expired(); });
        for (const auto& [id, column] : m_columns)
            if (const auto live = column.lock())
                live->refresh();
    });
}

PagesModule::~PagesModule() = default;

PageViews& PagesModule::views() const {
    return *m_web;
}

QString PagesModule::signInService(const QString& bundleIdentifier) {
    return bundleIdentifier + QStringLiteral(".page-sign-ins");
}

void PagesModule::forgetSignIns(const QString& service) {
    // A store for this call alone; without one there is nothing to forget and the call returns at
    // once.
    const std::unique_ptr<SecretStore> secrets = SecretStore::desktop();
    if (!secrets)
        return;
    KeychainSignIns keeper(*secrets, service);
    // The filter accepts every area, so nothing under the service is kept.
    QFuture<void> forgotten = keeper.forget([](const SignInArea&) { return true; });
    // The start goes on once the keyring has answered, or after a while without an answer.
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    // Connected before the future is set, so that an early finish is not missed.
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(forgotten);
    QTimer::singleShot(forgetWaitMs, &loop, &QEventLoop::quit);
    // A future that is already finished needs no loop. One that finishes between this check and
    // exec still ends the loop, because the watcher reports it through an event that exec
    // delivers.
    if (!forgotten.isFinished())
        loop.exec();
}

void PagesModule::start() {
    m_manager->start();
    // When the setting changes while the panel is open, the manager is told once more that the
    // panel shows. With the panel closed nothing is sent.
    m_pauseMedia = m_context.settings.observe(
        QList<AnySettingKey>{Setting::pagesPauseMediaOnClose().erased()}, [this](const QString&) {
            if (m_context.shell.panelShown())
                m_manager->panelVisibilityChanged(true);
        });
}

std::shared_ptr<ColumnContent> PagesModule::makeContent(const ColumnID& id) {
    // An id that does not name a page column gives a null content.
    const std::optional<QString> pageColumnID = PageColumn::pageColumnID(id);
    if (!pageColumnID)
        return {};
    auto column = std::make_shared<PageColumnController>(*m_manager, m_context.settings, m_context.shell,
                                                         *pageColumnID);
    // Asking again for the same id replaces the entry, so pageColumnsChanged then refreshes the
    // newer content and no longer the older one.
    m_columns[id] = column;
    return column;
}

QFuture<void> PagesModule::flushSignIns() {
    return m_manager->signIns().flush();
}

SettingsPaneView PagesModule::settingsPane(SettingsPaneHost& host) {
    Q_UNUSED(host);
    PagesPaneModel::Services services;
    services.settings = &m_context.settings;
    services.dialogs = &m_context.dialogs;
    services.pages = m_manager.get();
    services.holds = [&shell = m_context.shell] { return shell.panelHolds(); };
    services.application = [applications = m_context.platform.applications](
                               const QString& scheme) -> std::optional<std::pair<QString, QIcon>> {
        const auto entry = applications->defaultForScheme(scheme);
        if (!entry)
            return std::nullopt;
        return std::pair(entry->name, ApplicationIndex::icon(*entry));
    };
    services.physicalMemory = PhysicalMemory::total();
    // The pane takes the model by reference, and the builder below holds the shared pointer that
    // keeps it alive. The builder must therefore be kept as long as a pane it made is in use.
    auto model = std::make_shared<PagesPaneModel>(std::move(services));
    return {QStringLiteral("pages"), [model](SettingsNavigation& navigation) -> QWidget* {
                return new PagesPane(*model, navigation);
            }};
}

} // namespace brindlet
