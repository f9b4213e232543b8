#pragma once

#include "platform/HandOff/FrontHandOff.h"

#include <QStringList>

namespace brindlet {

// The hand-off of tests and the test mode: nothing leaves the process; each request is written
// down as "open: <url>[ with <application>]", "application: <application>" or "reveal: <url>".
class InMemoryHandOff : public FrontHandOff {
public:
    bool open(const QList<QUrl>& urls, const QString& application = {}) override {
        for (const QUrl& url : urls) {
            m_opened.append(QStringLiteral("open: ") + url.toString() +
                            (application.isEmpty() ? QString() : QStringLiteral(" with ") + application));
        }
        return true;
    }
    bool openApplication(const QString& application) override {
        m_opened.append(QStringLiteral("application: ") + application);
        return true;
    }
    void reveal(const QList<QUrl>& files) override {
        for (const QUrl& url : files)
            m_opened.append(QStringLiteral("reveal: ") + url.toString());
    }

    const QStringList& opened() const { return m_opened; }

private:
    QStringList m_opened;
};

} // namespace brindlet
