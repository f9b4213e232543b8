#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <functional>

class QWidget;

namespace brindlet {

// The transport to the note editor page: runs its script calls and hands on its messages.
class EditorPage : public QObject {
    Q_OBJECT
public:
    // A call's answer; Undefined when the call failed or never finished.
    using Answer = std::function<void(const QJsonValue&)>;

    using QObject::QObject;

    // Loads the page file anew. Calls still pending get no answer.
    virtual void loadPage() = 0;
    // Runs `script` as the body of an asynchronous function whose named arguments are the keys of
    // `arguments`; hands what it returns to `answer` when given.
    virtual void call(const QString& script, const QJsonObject& arguments, Answer answer) = 0;
    // The widget that shows the page, if any.
    virtual QWidget* widget() { return nullptr; }
    // The page's widget has the keyboard: its window is active and it holds the focus.
    virtual bool hasKeyboard() const = 0;
    // Gives the page's widget the keyboard focus.
    virtual void takeFocus() {}
    // The page's zoom: its text grows with the look's text scale. Kept across reloads.
    virtual void setZoom(double factor) = 0;

signals:
    // A message the page posted to the bridge, as the page sent it.
    void received(const QJsonValue& body);
    // The page's renderer process ended.
    void ended();
};

} // namespace brindlet
