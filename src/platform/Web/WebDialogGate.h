#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QWidget;

namespace brindlet {

class Clock;

// Keeps a page from flooding the user: a web view may bring something up in front of the user
// only while it is on screen and in a window, and at most three times in any ten seconds.
// Main thread only.
class WebDialogGate {
public:
    static constexpr int limit = 3;
    static constexpr double window = 10.0; // seconds

    explicit WebDialogGate(const Clock& clock);
    ~WebDialogGate();
    WebDialogGate(const WebDialogGate&) = delete;
    WebDialogGate& operator=(const WebDialogGate&) = delete;

    // Whether the view may show a dialog now; an answer of yes counts the dialog. `onScreen` is
    // the caller's own judgement of the page.
    bool mayAsk(QWidget* view, bool onScreen);

private:
    const Clock& m_clock;
    QObject m_context; // ends the views' destroyed connections with the gate
    // Per view, the times of its recent dialogs, oldest first.
    QHash<const QWidget*, QList<double>> m_recent;
};

} // namespace brindlet
