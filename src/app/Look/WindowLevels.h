#pragma once

#include <Qt>

class QWidget;

namespace brindlet {

// The stacking of the system's own windows, from bottom to top: the panel's shadow, the panel,
// floating windows, then (above the desktop's top bar) the drop sensors.
enum class WindowLevel { shadow, panel, floating, dropSensor };

namespace WindowLevels {

// The order of the levels; higher stacks above.
int value(WindowLevel level);
// The window flags that put a top-level window at the level.
Qt::WindowFlags flags(WindowLevel level);
// Sets the flags and the attributes that go with the level (click-through shadow, windows that
// never take the keyboard when shown).
void apply(QWidget& window, WindowLevel level);

} // namespace WindowLevels

} // namespace brindlet
