#pragma once

#include "platform/HandOff/FrontHandOff.h"

namespace brindlet {

// The desktop's hand-off: default applications through QDesktopServices (the portal or
// xdg-open), a chosen application by its desktop entry's command, started with an argument
// list and never through a shell. The window manager decides which window comes to the front,
// so there is no activation to hand over. An address goes out only when the desktop's
// application folders name an application for it: the launcher itself starts whatever it is
// given and never says that nothing took the address.
class DesktopHandOff : public FrontHandOff {
public:
    bool open(const QList<QUrl>& urls, const QString& application = {}) override;
    bool openApplication(const QString& application) override;
    bool openApplicationFor(const QString& mimeType) override;
    void reveal(const QList<QUrl>& files) override;
};

} // namespace brindlet
