#include "app/Calendar/CalendarModule.h"

#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/MeetingWatcher.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppShell.h"
#include "core/Log.h"
#include "platform/HandOff/FrontHandOff.h"

#include <QPointer>

namespace brindlet {

namespace {

CalendarService::Callbacks callbacks(const AppContext& context) {
    CalendarService::Callbacks callbacks;
    AppShell& shell = context.shell;
    callbacks.recordUsage = [&shell](const QString& event, const UsageLog::Fields& fields) {
        shell.usage(event, fields);
    };
    // The test mode joins no call: it only says which.
    if (context.options.testMode)
        callbacks.openURLs = [](const QList<QUrl>& urls) {
            for (const QUrl& url : urls)
                qCInfo(Log::calendar()).noquote() << "Join" << url.toString();
        };
    else
        callbacks.openURLs = [&handOff = context.handOff](const QList<QUrl>& urls) { handOff.open(urls); };
    callbacks.openApplication = [&handOff = context.handOff](const QString& application) {
        handOff.openApplication(application);
    };
    callbacks.stepAside = [&shell] { shell.closePanel(PanelCloseReason::stepAside); };
    return callbacks;
}

} // namespace

CalendarModule::CalendarModule(const AppContext& context)
    : m_context(context), m_service(std::make_unique<CalendarService>(callbacks(context), context.trace)) {
    connect(&context.events, &AppEvents::textSizeChanged, this, [this] {
        if (const auto column = m_column.lock())
            column->reload();
    });
}

CalendarModule::~CalendarModule() = default;

void CalendarModule::start() {
    m_service->start();
    m_meetings = std::make_unique<MeetingWatcher>(m_context.shell, m_context.trace, *m_service);
    connect(m_meetings.get(), &MeetingWatcher::statusChanged, this, &CalendarModule::meetingTextChanged);
    m_meetings->start();
}

std::optional<MeetingMenuItems> CalendarModule::meetingMenuItems() {
    if (!m_meetings || !m_meetings->shown())
        return std::nullopt;
    MeetingMenuItems items;
    items.title = m_meetings->shown()->title;
    if (const auto& joinable = m_meetings->joinableMeeting())
        items.joinTitle = joinable->title;
    // The menu may outlive this module at quit.
    QPointer<CalendarModule> self(this);
    items.hide = [self] {
        if (self)
            self->m_meetings->hideShown();
    };
    items.join = [self] {
        if (!self)
            return;
        if (const auto& joinable = self->m_meetings->joinableMeeting())
            self->m_service->join(joinable->callLink);
    };
    return items;
}

std::shared_ptr<ColumnContent> CalendarModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::calendar)
        return {};
    auto column = std::make_shared<CalendarController>(m_context.trace, *m_service);
    m_column = column;
    return column;
}

} // namespace brindlet
