#include "app/Feedback/Diagnostics.h"

#include "app/Environment/ServiceTrace.h"
#include "app/System/Await.h"
#include "platform/Displays/Displays.h"

#include <QSysInfo>

namespace brindlet {

Diagnostics::Diagnostics(Displays& displays, ServiceTrace& trace) : m_displays(displays) {
    trace.note(QStringLiteral("diagnostics.make"));
}

QString Diagnostics::machine() const {
    QStringList screens;
    for (const DisplayInfo& display : m_displays.all())
        screens.append(QStringLiteral("%1x%2").arg(display.frame.width()).arg(display.frame.height()));
    return QStringLiteral("%1; %2; %3")
        .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
             screens.join(QLatin1Char(',')));
}

QFuture<QStringList> Diagnostics::reports() const {
    return readyFuture(QStringList());
}

} // namespace brindlet
