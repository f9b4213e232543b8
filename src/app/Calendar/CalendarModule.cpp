/*
 * Wires the calendar feature to the application: the platform's calendar source feeds the service,
 * and the service feeds the meeting watcher, the calendar column and the settings pane. The
 * constructor makes the source and the service; start() runs the service and then builds the
 * watcher on top of it, so meeting queries before start() find nothing. Menu actions and the
 * column's clock reach back through guarded pointers, because the menu or the column can outlive
 * the module. Teardown runs the other way, from the watcher down to the source.
 */
#include "app/Calendar/CalendarModule.h"

#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarPane.h"
#include "app/Calendar/CalendarPaneModel.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/EventReminderController.h"
#include "app/Calendar/MeetingWatcher.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ClipboardWriter.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Calendar/CalendarSource.h"
#include "core/Log.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/Displays.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Power/SleepMonitor.h"

#include <QGuiApplication>
#include <QPointer>

namespace brindlet {

namespace {

// The lambdas hold references to the shell and the hand-off themselves, not to the context passed
// in, so those two objects must outlive the service that keeps the callbacks.
CalendarService::Callbacks callbacks(const AppContext& context) {
    CalendarService::Callbacks callbacks;
    AppShell& shell = context.shell;
    callbacks.recordUsage = [&shell](const QString& event, const UsageLog::Fields& fields) {
        shell.usage(event, fields);
    };
    // A call link can carry its passcode: it goes to the hand-off and never to a log.
    callbacks.openURLs = [&handOff = context.handOff](const QList<QUrl>& urls) { return handOff.open(urls); };
    // An empty id means no application was chosen, and the desktop's handler for calendar files is
    // opened. Otherwise the id is looked up in the index and the entry's path is used.
    callbacks.openApplication = [&handOff = context.handOff](const QString& desktopID) {
        if (desktopID.isEmpty())
            return handOff.openApplicationFor(QStringLiteral("text/calendar"));
        const auto entry = ApplicationIndex::shared()->entry(desktopID);
        // A chosen application that is gone is named by its id.
        return handOff.openApplication(entry ? entry->path : desktopID);
    };
    callbacks.stepAside = [&shell] { shell.closePanel(PanelCloseReason::stepAside); };
    return callbacks;
}

} // namespace

CalendarModule::CalendarModule(const AppContext& context, const AppPlatform& platform)
    : m_context(context), m_platform(platform),
      m_source(platform.makeCalendarSource(context.dataRoot.path())),
      m_service(std::make_unique<CalendarService>(*m_source, context.settings, callbacks(context))) {
    context.trace.note(QStringLiteral("calendar.make"));
    // The column belongs to whoever asked for it; here it is held weakly, so a text size change
    // after it has gone does nothing.
    connect(&context.events, &AppEvents::textSizeChanged, this, [this] {
        if (const auto column = m_column.lock())
            column->reload();
    });
}

CalendarModule::~CalendarModule() {
    // The watcher and the service hold on to the source until they go.
    m_meetings.reset();
    // The watcher was given references to the service and the sleep monitor, so it has to be gone
    // before this step. The source goes last, with the members.
    m_service.reset();
}

// The order matters: the watcher takes the running service and a plain pointer to the sleep
// monitor, so both exist before it is made. m_sleep keeps ownership of the monitor, and must do so
// for as long as the watcher lives.
void CalendarModule::start() {
    m_context.trace.note(QStringLiteral("calendar.start"));
    m_service->start();
    m_service->refresh();
    m_context.trace.note(QStringLiteral("meetings.make"));
    m_sleep = m_platform.makeSleepMonitor();
    AppShell& shell = m_context.shell;
    auto reminder = std::make_unique<EventReminderController>(
        m_context.displays, m_platform.windowManager, m_context.displays.isVirtual(),
        [&shell](const QString& usage) { shell.usage(usage); });
    m_meetings = std::make_unique<MeetingWatcher>(
        MeetingWatcher::Services{shell, m_context.settings, *m_service, m_context.clock, m_sleep.get()},
        std::move(reminder));
    // Connected before the watcher starts, so that a status reported during its start is passed on
    // too.
    connect(m_meetings.get(), &MeetingWatcher::statusChanged, this, &CalendarModule::meetingTextChanged);
    m_meetings->start();
    m_context.trace.note(QStringLiteral("meetings.start"));
}

// Before start() there is no watcher, which counts the same as no meeting shown. The titles are a
// snapshot for the menu, while the two actions ask the watcher again when they run.
std::optional<MeetingMenuItems> CalendarModule::meetingMenuItems() {
    if (!m_meetings || !m_meetings->shown())
        return std::nullopt;
    MeetingMenuItems items;
    items.title = m_meetings->shown()->meeting.title;
    // Without a joinable meeting joinTitle keeps its default. The joinable meeting is asked for
    // separately and need not be the one shown.
    if (const auto joinable = m_meetings->joinableMeeting())
        items.joinTitle = joinable->title;
    // The menu may outlive this module at quit.
    QPointer<CalendarModule> self(this);
    items.hide = [self] {
        if (self)
            self->m_meetings->hideShown();
    };
    // Looks the meeting up at the click, not when the menu was built. If the joinable meeting has
    // changed meanwhile, the current one is joined; if it is gone or has no call link, nothing
    // happens.
    items.join = [self] {
        if (!self)
            return;
        if (const auto joinable = self->m_meetings->joinableMeeting())
            if (const auto link = joinable->callLink())
                self->m_service->join(link->url);
    };
    return items;
}

std::shared_ptr<ColumnContent> CalendarModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::calendar)
        return {};
    QPointer<CalendarModule> self(this);
    CalendarController::Services services{*m_service, m_context.settings, m_context.shell, m_context.dialogs,
                                          m_context.clock};
    // The meeting watcher's clock, settable in the test mode.
    services.now = [self] {
        // Falls back to the system time in UTC when the module is gone, the watcher is not made
        // yet, or its clock is not set.
        return self && self->m_meetings && self->m_meetings->now ? self->m_meetings->now()
                                                                 : QDateTime::currentDateTimeUtc();
    };
    services.altHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
    services.desktopEvents = m_platform.events.get();
    services.clipboard = &m_context.clipboard;
    auto column = std::make_shared<CalendarController>(std::move(services));
    m_context.trace.note(QStringLiteral("calendarColumn.make"));
    // Remembers the latest column for text size changes; a second call replaces the first column
    // here.
    m_column = column;
    return column;
}

SettingsPaneView CalendarModule::settingsPane(SettingsPaneHost& host) {
    Q_UNUSED(host);
    auto model =
        std::make_shared<CalendarPaneModel>(*m_service, m_context.settings, ApplicationIndex::shared());
    // The returned function shares ownership of the model, while the pane it makes keeps a plain
    // reference. The function must therefore be kept as long as such a pane lives.
    SettingsStore& settings = m_context.settings;
    return {QStringLiteral("calendar"), [model, &settings](SettingsNavigation& navigation) -> QWidget* {
                return new CalendarPane(*model, settings, navigation);
            }};
}

} // namespace brindlet
