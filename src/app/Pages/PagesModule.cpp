#include "app/Pages/PagesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Environment/AppShell.h"
#include "app/Pages/PageColumnController.h"
#include "app/Pages/PageManager.h"
#include "core/Pages/PageColumn.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

PagesModule::PagesModule(const AppContext& context)
    : m_context(context), m_manager(std::make_unique<PageManager>(context.trace)) {
    AppEvents& events = context.events;
    connect(&events, &AppEvents::panelOpening, this, [this] { m_manager->panelVisibilityChanged(true); });
    connect(&events, &AppEvents::panelClosed, this, [this] { m_manager->panelVisibilityChanged(false); });
    connect(&events, &AppEvents::screensChanged, this, [this] { m_manager->screensChanged(); });
    connect(&events, &AppEvents::pageColumnsChanged, this, [this] {
        std::erase_if(m_columns, [](const auto& entry) { return entry.second.expired(); });
        for (const auto& [id, column] : m_columns)
            if (const auto live = column.lock())
                live->refresh();
    });
}

PagesModule::~PagesModule() = default;

QString PagesModule::signInService(const QString& bundleIdentifier) {
    return bundleIdentifier + QStringLiteral(".page-sign-ins");
}

void PagesModule::forgetSignIns(const QString& service) {
    // Page sign-ins are not kept in the keychain yet; their store forgets `service` here.
    Q_UNUSED(service);
}

void PagesModule::start() {
    m_manager->start();
    m_pauseMedia = m_context.settings.observe(
        QList<AnySettingKey>{Setting::pagesPauseMediaOnClose().erased()}, [this](const QString&) {
            if (m_context.shell.panelShown())
                m_manager->panelVisibilityChanged(true);
        });
}

std::shared_ptr<ColumnContent> PagesModule::makeContent(const ColumnID& id) {
    const std::optional<QString> pageColumnID = PageColumn::pageColumnID(id);
    if (!pageColumnID)
        return {};
    auto column = std::make_shared<PageColumnController>(m_context.trace, *pageColumnID,
                                                         m_context.shell.columnTitle(id));
    m_columns[id] = column;
    return column;
}

QFuture<void> PagesModule::flushSignIns() {
    return m_manager->signIns().flush();
}

} // namespace brindlet
