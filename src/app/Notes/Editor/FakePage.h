#pragma once

#include "app/Notes/Editor/EditorPage.h"

#include <QList>

namespace brindlet {

// An editor page without a browser: it records the calls and lets its owner answer them and post
// the page's messages. The test twin of the web engine page.
class FakePage final : public EditorPage {
    Q_OBJECT
public:
    struct Call {
        QString script;
        QJsonObject arguments;
        Answer answer;
    };

    using EditorPage::EditorPage;

    void loadPage() override;
    void call(const QString& script, const QJsonObject& arguments, Answer answer) override;
    bool hasKeyboard() const override { return keyboard; }
    void takeFocus() override { ++focusCount; }
    void setZoom(double factor) override { zoom = factor; }

    // Posts a message as the page would.
    void post(const QJsonObject& message) { emit received(message); }
    // The renderer process ends.
    void end() { emit ended(); }
    // The scripts of the calls made so far, in order.
    QStringList scripts() const;
    // Answers the oldest call still waiting for one whose script is `script`; false when none.
    bool answer(const QString& script, const QJsonValue& value);

    QList<Call> calls;
    int loads = 0;
    int focusCount = 0;
    bool keyboard = false;
    double zoom = 1;
};

} // namespace brindlet
