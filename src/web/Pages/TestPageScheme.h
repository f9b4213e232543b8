#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace brindlet {

class TestPages;

// Answers the test scheme's requests with the test pages.
class TestPageScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    explicit TestPageScheme(const TestPages& pages, QObject* parent = nullptr);

    // Registers the scheme with the engine; before the engine makes its first profile.
    static void registerScheme();
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const TestPages& m_pages;
};

} // namespace brindlet
