#pragma once

#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

namespace brindlet {

class AppController;

// The commands a test harness sends into the running test copy. Main thread only.
class RemoteCommands {
public:
    explicit RemoteCommands(AppController& app) : m_app(app) {}

    RemoteResponse answer(const RemoteRequest& request);

private:
    JSONValue panelState();
    JSONValue panelColumns();
    RemoteResponse setting(const RemoteRequest& request);
    JSONValue dialogRecord();
    RemoteResponse setSetting(const RemoteRequest& request);
    RemoteResponse widgetRect(const RemoteRequest& request);
    JSONValue visibleTexts();
    RemoteResponse itemTexts(const RemoteRequest& request);

    AppController& m_app;
};

} // namespace brindlet
