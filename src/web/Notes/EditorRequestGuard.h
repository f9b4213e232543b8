#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace brindlet {

// Lets the editor page load its own folder and the web channel script, nothing else.
class EditorRequestGuard final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool allows(const QUrl& url);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace brindlet
