#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/Feedback/UpdateDriver.h"

#include <QFuture>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Diagnostics;
class HangWatchdog;
class MainClock;
class Updates;

// Updates and feedback: how this copy updates, this computer's details and crash reports, and
// the feedback form.
class FeedbackModule : public AppModule {
    Q_OBJECT

public:
    FeedbackModule(const AppContext& context, const MakeUpdateDriver& makeUpdateDriver);
    ~FeedbackModule() override;

    // Starts the update driver once everything else has started.
    void appStarted() override;

    Updates& updates() const { return *m_updates; }
    Diagnostics& diagnostics() const { return *m_diagnostics; }

    // Asks whether to send this computer's details, then opens the feedback form.
    void sendFeedback();
    // The form's address with this computer's details and the newest crash reports.
    QFuture<std::optional<QUrl>> feedbackURL();
    // The form last handed off.
    const std::optional<QUrl>& lastFeedbackURL() const { return m_lastFeedbackURL; }
    // Whether the hang watch is on: while the panel shows or one of our windows has the keyboard.
    bool watchesHangs() const;

private:
    // The alert, with the address's details behind "Show Details…"; opens the form as answered.
    void askAndOpen(const std::optional<QUrl>& withDetails);
    void openFeedbackForm(const std::optional<QUrl>& url);
    void watchForHangs();
    void updateHangWatch();
    void watchHangs(bool panelShown);

    const AppContext m_context;
    std::unique_ptr<Updates> m_updates;
    std::unique_ptr<Diagnostics> m_diagnostics;
    std::optional<QUrl> m_lastFeedbackURL;
    std::unique_ptr<MainClock> m_watchClock;
    std::unique_ptr<HangWatchdog> m_watchdog;
};

} // namespace brindlet
