#pragma once

class QWidget;

namespace brindlet {

// Qt has no responder chain: an editing command goes to the focused widget, or the nearest of
// its parents that has a slot of that name taking no arguments ("copy()", "undo()"). Widgets of
// our own join in by declaring such slots.
namespace Responders {

// The widget that has the keyboard in `window`, or in the active window when none is given.
QWidget* firstResponder(QWidget* window = nullptr);
// Calls the slot on the first widget from `start` up that has it; answers whether one did.
bool send(QWidget* start, const char* slot);

} // namespace Responders

} // namespace brindlet
