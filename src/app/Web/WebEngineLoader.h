#pragma once

#include <QString>

namespace brindlet {

class WebEngine;

// Loads the web module on first use: the shared GL context first, then the module, which maps
// QtWebEngine. Main thread only.
class WebEngineLoader {
public:
    // The module's engine, loaded now if it is not; nullptr (logged) when it cannot be loaded.
    static WebEngine* engine();
    // Why this process makes no web view (said once in the log too); empty when it can make them.
    static QString unavailableReason();
    static bool isLoaded();
    static QString modulePath();
};

} // namespace brindlet
