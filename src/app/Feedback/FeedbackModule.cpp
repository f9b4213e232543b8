/*
 * Connects the feedback form, the updates and the hang watch to the application. Sending feedback
 * closes the panel, gathers crash reports asynchronously, makes the address, and only then asks
 * the user, so the question and the opened page use the same value. The hang watch is separate:
 * window, application and panel signals all lead to one method that switches it on or off. Its
 * connections are made only when the platform's choices ask for hang watching.
 */
#include "app/Feedback/FeedbackModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Feedback/Diagnostics.h"
#include "app/Feedback/FeedbackLink.h"
#include "app/Feedback/HangWatchdog.h"
#include "app/Feedback/UpdateSource.h"
#include "app/Feedback/Updates.h"
#include "core/Await.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Timers/MainClock.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"

#include <QDir>
#include <QGuiApplication>
#include <QPromise>
#include <QWindow>

namespace brindlet {

FeedbackModule::FeedbackModule(const AppContext& context, const MakeUpdateDriver& makeUpdateDriver)
    : m_context(context),
      m_updates(std::make_unique<Updates>(context, UpdateSource::configured(), makeUpdateDriver)),
      m_diagnostics(std::make_unique<Diagnostics>(context.displays, context.trace, [this] {
          // Evaluated at each reading of the reports, so the time passed on is that of the reading
          // and not of the start.
          return CrashReportFolders::sourcesFor(m_context.build,
                                                m_context.platform.choices->readsTestCrashReports,
                                                m_context.dataRoot, QDateTime::currentDateTimeUtc());
      })) {
    if (context.platform.choices->watchesHangs)
        watchForHangs();
}

// The watch wakes only while someone may be waiting on the application: while the panel is open
// or one of its windows has the focus. A window that had the focus and was hidden (Settings
// closed) does not count: the window system may tell nobody that the focus went elsewhere then.
void FeedbackModule::watchForHangs() {
    m_watchClock = std::make_unique<MainClock>();
    m_watchdog = std::make_unique<HangWatchdog>(
        *m_watchClock,
        HangWatchdog::Setup{CrashReportFolders::payloadFolder(m_context.dataRoot), m_context.build.version,
                            m_context.build.build, m_context.build.bundleIdentifier});
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &FeedbackModule::updateHangWatch);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // The same window can gain the focus many times; the unique connection keeps its
        // visibility signal from being connected again each time. That check works for a member
        // function but not for a lambda.
        if (focused)
            connect(focused, &QWindow::visibleChanged, this, &FeedbackModule::updateHangWatch,
                    Qt::UniqueConnection);
        updateHangWatch();
    });
    // The panel's state is taken from the signal itself and not asked of the shell while the panel
    // is changing.
    connect(&m_context.events, &AppEvents::panelOpening, this, [this] { watchHangs(true); });
    connect(&m_context.events, &AppEvents::panelClosed, this, [this] { watchHangs(false); });
}

void FeedbackModule::updateHangWatch() {
    watchHangs(m_context.shell.panelShown());
}

void FeedbackModule::watchHangs(bool panelShown) {
    const QWindow* focused = QGuiApplication::focusWindow();
    // With the panel closed, a visible, focused Settings window in the active application keeps
    // the watch on. Hiding it switches the watch off, through the visibility signal, even if it is
    // still reported as focused.
    const bool ours =
        focused && focused->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive;
    m_watchdog->setActive(panelShown || ours);
}

FeedbackModule::~FeedbackModule() = default;

bool FeedbackModule::watchesHangs() const {
    return m_watchdog->isActive();
}

void FeedbackModule::appStarted() {
    m_updates->start();
}

void FeedbackModule::sendFeedback() {
    AppShell& shell = m_context.shell;
    shell.closePanel(PanelCloseReason::menu);
    // This channel opens the bare form at once: no question is asked and no crash reports are
    // read.
    if (m_context.build.channel == DistributionChannel::appStore) {
        shell.usage(QStringLiteral("feedback.opened"), {{QStringLiteral("details"), QStringLiteral("no")}});
        openFeedbackForm(FeedbackLink::base());
        return;
    }
    // The address is made first, so that the alert shows exactly what "Open Form" sends.
    await<std::optional<QUrl>>(feedbackURL(), this, [this](std::optional<std::optional<QUrl>> url) {
        // The outer optional belongs to the wait, the inner one to making the address. An empty
        // value of either kind becomes the same "no details address".
        askAndOpen(url ? *url : std::nullopt);
    });
}

void FeedbackModule::askAndOpen(const std::optional<QUrl>& withDetails) {
    AppShell& shell = m_context.shell;
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("Send feedback");
    alert.informativeText = tr("The feedback form opens in your browser with the model, processor, system "
                               "version and screen sizes of "
                               "this computer, and Brindlet’s own crashes and hangs of the last 30 days, to "
                               "help find what went wrong. "
                               "Never your notes, files, clipboard or calendars.");
    if (withDetails)
        alert.detailedText = FeedbackLink::details(*withDetails);
    //: Button: opens the feedback form
    alert.buttons.append(tr("Open Form"));
    //: Button: opens the feedback form without the details of this computer
    alert.buttons.append(tr("Without Details"));
    alert.buttons.append(tr("Cancel"));
    PanelHoldTracker* holds = shell.panelHolds();
    // The hold spans the modal alert and must be ended on every path, so it is released before the
    // answer is looked at. The shell may have no tracker.
    if (holds)
        holds->begin(PanelHolds::modal);
    const int response = m_context.dialogs.run(alert);
    if (holds)
        holds->end(PanelHolds::modal);
    // Cancel, or any answer other than the two form buttons, opens nothing and records no usage.
    if (response != Dialogs::firstButton && response != Dialogs::secondButton)
        return;
    const bool details = response == Dialogs::firstButton;
    shell.usage(QStringLiteral("feedback.opened"),
                {{QStringLiteral("details"), details ? QStringLiteral("yes") : QStringLiteral("no")}});
    openFeedbackForm(details ? withDetails : FeedbackLink::base());
}

// Gives the form's address through a future. The promise is shared with the callback so that it
// lives on after this method returns, until the reports arrive.
QFuture<std::optional<QUrl>> FeedbackModule::feedbackURL() {
    if (m_context.build.channel == DistributionChannel::appStore)
        return readyFuture<std::optional<QUrl>>(FeedbackLink::base());
    auto promise = std::make_shared<QPromise<std::optional<QUrl>>>();
    promise->start();
    await<QList<CrashReport>>(m_diagnostics->reports(), this, [this, promise](auto reports) {
        // The home folder is replaced before the address is made, because escaping turns its
        // slashes into %2F and it would no longer be found. If the reading yields no reports, an
        // empty list still gives an address with the machine's details.
        const QString summary = FeedbackLink::withoutHome(
            CrashReport::summary(reports.value_or(QList<CrashReport>()), 3), QDir::homePath());
        promise->addResult(FeedbackLink::url(m_context.build, m_diagnostics->machine(), summary));
        // Without this the future would never complete and the question would not appear.
        promise->finish();
    });
    return promise->future();
}

// Without an address this does nothing, and the last opened address stays as it was.
void FeedbackModule::openFeedbackForm(const std::optional<QUrl>& url) {
    if (!url)
        return;
    m_lastFeedbackURL = url;
    m_context.handOff.open({*url});
}

} // namespace brindlet
