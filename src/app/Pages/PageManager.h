#pragma once

#include "app/Pages/ServerSignIns.h"

#include <QObject>

namespace brindlet {

class ServiceTrace;

// The host of the web page columns. No web engine starts until a page is shown.
class PageManager : public QObject {
    Q_OBJECT

public:
    explicit PageManager(ServiceTrace& trace);

    void start();
    // Pauses page media when the panel hides (when the setting asks) and resumes it when it shows.
    void panelVisibilityChanged(bool visible);
    ServerSignIns& signIns() { return m_signIns; }
    // Puts the pages' own windows back on a screen.
    void screensChanged();

signals:
    // A page's site icon changed.
    void iconChanged();

private:
    ServiceTrace& m_trace;
    ServerSignIns m_signIns;
};

} // namespace brindlet
