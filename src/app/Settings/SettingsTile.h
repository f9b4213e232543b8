#pragma once

#include <QColor>

class QWidget;

namespace brindlet {

// The colour of a pane's symbol tile: its tint, darkened until white symbols read on it.
QColor settingsTileColor(const QColor& tint);

} // namespace brindlet
