#pragma once

#include <QHash>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace brindlet {

// Serves the pages of the test scheme from memory in the test mode, where no page of the web is
// ever loaded. A page is looked up under host and path ("home/about"), then under the host alone.
class TestPageScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Registers the scheme with the engine; before the application object exists.
    static void registerScheme();
    // The HTML answered for an address.
    QString html(const QUrl& url) const;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    QHash<QString, QString> pages;
};

} // namespace brindlet
