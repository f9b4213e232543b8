#pragma once

#include <QtGlobal>

namespace brindlet {

// What the panel's windows ask of an X11 desktop (EWMH), on Qt's own display connection. Every
// call does nothing off X11.
namespace X11Desktop {

bool available();

// Before a window is shown: on every desktop, sticky, kept out of the task bar, pager and
// window cycling. Window managers drop these states when a window is hidden, so this is called
// before each showing.
void prepareSticky(quint64 window);
// After a window is shown: the same asked of the window manager, which owns the states of a
// managed window.
void requestSticky(quint64 window);
// Stacks `window` directly below `sibling`.
void stackBelow(quint64 window, quint64 sibling);
// A compositing manager runs, so translucent windows blend with what is below them.
bool compositing();

} // namespace X11Desktop

} // namespace brindlet
