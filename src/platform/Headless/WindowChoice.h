#pragma once

#include <Qt>

namespace brindlet {

// How the platform makes top-level windows. Headless runs have no one at the screen: their
// windows are plain ones that activate when shown and stay where they are put, and no system drag
// starts (nothing could drop it). Main thread only.
namespace WindowChoice {

// The flags of a window that must stay where it is put, made from its usual ones.
Qt::WindowFlags staying(Qt::WindowFlags flags);
// Whether windows stack in levels and take the keyboard only when asked; otherwise they are
// ordinary windows that activate when shown.
bool layered();
// Whether a drag out of a window starts a system drag.
bool systemDrags();

} // namespace WindowChoice

} // namespace brindlet
