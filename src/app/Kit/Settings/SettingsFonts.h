#pragma once

#include <QFont>

namespace brindlet {

// The desktop's font at a size of the settings window, in points before the text scale.
QFont settingsFont(double points, QFont::Weight weight = QFont::Normal);

} // namespace brindlet
