/*
 * Ties the bar's buttons to the controller and keeps the bar's words and visibility in step with
 * it. The controller's changed signal and the dismissal setting both lead to update(), which reads
 * the state afresh and so can run at any time.
 */
#include "app/Login/LoginBarBinding.h"

#include "app/Login/LoginBarView.h"
#include "app/Login/LoginItemController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

LoginBarBinding::LoginBarBinding(LoginItemController& loginItem, SettingsStore& settings, LoginBarView& bar,
                                 std::function<void(bool)> showBar, QObject* parent)
    : QObject(parent), m_loginItem(&loginItem), m_bar(&bar), m_showBar(std::move(showBar)) {
    // With the controller as context, the connection ends when it is destroyed, so the captured
    // pointer is not used afterwards.
    connect(&bar, &LoginBarView::openAtLoginClicked, &loginItem,
            [item = &loginItem] { item->turnOn(QStringLiteral("bar"), true); });
    connect(&bar, &LoginBarView::openSettingsClicked, &loginItem,
            &LoginItemController::openLoginItemSettings);
    connect(&bar, &LoginBarView::dismissClicked, &loginItem, &LoginItemController::dismissBar);
    connect(&loginItem, &LoginItemController::changed, this, &LoginBarBinding::update);
    // Lets the settings callback do nothing once this binding is gone.
    const QPointer<LoginBarBinding> self(this);
    m_dismissed =
        settings.observe(QList<AnySettingKey>{Setting::loginBarDismissed().erased()}, [self](const QString&) {
            if (self)
                self->update();
        });
    // Sets the starting state, as no signal has arrived yet.
    update();
}

void LoginBarBinding::update() {
    if (!m_loginItem || !m_bar)
        return;
    const bool needsApproval = m_loginItem->status() == LoginItemStatus::requiresApproval;
    if (needsApproval != m_bar->needsApproval()) {
        m_bar->setNeedsApproval(needsApproval);
        m_bar->updateWords();
    }
    const bool shows = m_loginItem->showsBar();
    // A given callback takes over showing and hiding entirely.
    if (m_showBar)
        m_showBar(shows);
    else
        m_bar->setVisible(shows);
}

} // namespace brindlet
