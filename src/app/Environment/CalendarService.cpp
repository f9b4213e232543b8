/*
 * Traces the calendar service's life, with starting also causing a first refresh, and carries out
 * joining a call through optional callbacks.
 */
#include "app/Environment/CalendarService.h"

#include "app/Environment/ServiceTrace.h"
#include "core/Log.h"

#include <QMap>

namespace brindlet {

CalendarService::CalendarService(SettingsStore& settings, bool testMode, Callbacks callbacks,
                                 ServiceTrace& trace)
    : m_settings(settings), m_testMode(testMode), m_callbacks(std::move(callbacks)), m_trace(trace) {
    m_trace.note(QStringLiteral("calendar.make"));
}

void CalendarService::start() {
    m_trace.note(QStringLiteral("calendar.start"));
    refresh();
}

void CalendarService::refresh() {
    m_trace.note(QStringLiteral("calendar.refresh"));
}

void CalendarService::join(const QUrl& callLink) {
    // The test mode logs the link rather than opening it, yet usage recording and stepping aside
    // still follow. Each callback is tested first, since calling an empty std::function throws.
    if (m_testMode)
        qCInfo(Log::calendar()).noquote() << "Join" << callLink.toString();
    else if (m_callbacks.openURLs)
        m_callbacks.openURLs({callLink});
    if (m_callbacks.recordUsage)
        m_callbacks.recordUsage(QStringLiteral("calendar.joined"), {});
    if (m_callbacks.stepAside)
        m_callbacks.stepAside();
}

} // namespace brindlet
