#pragma once

#include <QObject>

class QWidget;

namespace brindlet {

// What the General pane's opening section needs of the panel shortcut: its switch, whether it has
// keys, and its "Keys" row. The Shortcuts pane's model gives it; changed() redraws the section.
class PanelShortcutRows : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // On while the shortcut has keys or they are being recorded.
    virtual bool switchIsOn() const = 0;
    // Whether the shortcut has keys now; a recording in progress does not count.
    virtual bool hasKeys() const = 0;
    // Whether a problem is shown under the shortcut's row (the row stays while there is one).
    virtual bool hasProblem() const = 0;
    // On: brings back the keys kept while it was off, or asks for new ones. Off: keeps the keys
    // and clears them.
    virtual void setOn(bool on) = 0;
    // A new "Keys" row for the shortcut, without a reset control.
    virtual QWidget* makeKeysRow() = 0;

signals:
    void changed();
};

} // namespace brindlet
