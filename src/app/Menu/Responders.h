#pragma once

class QWidget;

namespace brindlet {

// Qt has no responder chain: an editing command goes to the focused widget, or the nearest of
// its parents that has a slot of that name taking no arguments ("copy()", "undo()"). Widgets of
// our own join in by declaring such slots. A widget that can say when a command of its own has
// nothing to act on also declares `Q_INVOKABLE bool validateCommand(const QByteArray& slot) const`.
namespace Responders {

// The widget that has the keyboard in `window`, or in the active window when none is given.
QWidget* firstResponder(QWidget* window = nullptr);
// The first widget from `start` up that has the slot, or null.
QWidget* target(QWidget* start, const char* slot);
// Whether the command can run now: not without a target; else the target's validateCommand()
// when it has one, and yes when it has none.
bool validate(QWidget* start, const char* slot);
// Calls the slot on the first widget from `start` up that has it; answers whether one did.
bool send(QWidget* start, const char* slot);

} // namespace Responders

} // namespace brindlet
