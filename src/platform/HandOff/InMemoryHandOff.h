#pragma once

#include "platform/HandOff/FrontHandOff.h"

#include <QStringList>

namespace brindlet {

// The hand-off of tests and the test mode: nothing leaves the process; each request is written
// down as "open: <url>[ with <application>]", "application: <application>", "application for:
// <type>" or "reveal: <url>". One made to fail stands for a desktop without the applications:
// it writes nothing down and answers false.
class InMemoryHandOff : public FrontHandOff {
public:
    enum class Answer { opens, fails };

    explicit InMemoryHandOff(Answer answer = Answer::opens) : m_answer(answer) {}

    bool open(const QList<QUrl>& urls, const QString& application = {}) override {
        if (m_answer == Answer::fails)
            return false;
        for (const QUrl& url : urls) {
            m_opened.append(QStringLiteral("open: ") + url.toString() +
                            (application.isEmpty() ? QString() : QStringLiteral(" with ") + application));
        }
        return true;
    }
    bool openApplication(const QString& application) override {
        if (m_answer == Answer::fails)
            return false;
        m_opened.append(QStringLiteral("application: ") + application);
        return true;
    }
    bool openApplicationFor(const QString& mimeType) override {
        if (m_answer == Answer::fails)
            return false;
        m_opened.append(QStringLiteral("application for: ") + mimeType);
        return true;
    }
    void reveal(const QList<QUrl>& files) override {
        for (const QUrl& url : files)
            m_opened.append(QStringLiteral("reveal: ") + url.toString());
    }

    void setAnswer(Answer answer) { m_answer = answer; }
    const QStringList& opened() const { return m_opened; }

private:
    Answer m_answer;
    QStringList m_opened;
};

} // namespace brindlet
