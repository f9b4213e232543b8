#pragma once

#include "core/Panel/PanelHolds.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace brindlet {

class PanelHoldTracker;

// Feeds the hold tracker from the application's own windows: every menu (also pop-up lists of
// combo boxes), popover and window-modal sheet of any window counts while it is shown, without
// the components having to say so. It also answers the tracker's live questions: a modal
// dialog running, text being edited in the panel window. Main thread only.
class PanelHoldWatcher : public QObject {
    Q_OBJECT

public:
    PanelHoldWatcher(PanelHoldTracker& tracker, QWidget* panelWindow);
    ~PanelHoldWatcher() override;

    // The holds that can be seen now: modal, and textEditing when the panel window's focused
    // widget edits text (an editable text field or view, or the note editor's web view).
    PanelHolds liveHolds() const;
    // What a shown top-level window holds while it is up; empty for ordinary windows.
    static PanelHolds holdOf(const QWidget& window);
    static bool editsText(const QWidget* focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(QWidget* window);
    void hidden(QObject* window);

    PanelHoldTracker& m_tracker;
    QPointer<QWidget> m_panelWindow;
    QHash<QObject*, PanelHolds> m_shown;
};

} // namespace brindlet
