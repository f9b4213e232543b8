/*
 * Gathers a one-line description of the computer from Qt's system information and the
 * application's current displays.
 */
#include "app/Environment/Diagnostics.h"

#include "app/AppController.h"
#include "app/System/Await.h"
#include "platform/Displays/Displays.h"

#include <QSysInfo>

namespace brindlet {

Diagnostics::Diagnostics(AppController& app) : m_app(app) {
    m_app.trace().note(QStringLiteral("diagnostics.make"));
}

QString Diagnostics::machine() const {
    QStringList screens;
    for (const DisplayInfo& display : m_app.displays().all())
        screens.append(QStringLiteral("%1x%2").arg(display.frame.width()).arg(display.frame.height()));
    // Two screens end the line with, say, "1920x1080,1280x1024"; with no screens the last part is
    // empty. The three values are filled in together, so a percent sign in one is not taken for a
    // placeholder.
    return QStringLiteral("%1; %2; %3")
        .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
             screens.join(QLatin1Char(',')));
}

QFuture<QStringList> Diagnostics::reports() const {
    return readyFuture(QStringList());
}

} // namespace brindlet
