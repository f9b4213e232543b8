#pragma once

#include <QIcon>

namespace brindlet {

// The product's own mark, drawn from the SVG files built into the application.
namespace Brand {

// The mark for the system tray in one colour: light for a dark panel, dark for a light one; null
// when the mark is not available.
QIcon menuBarMark(bool forDarkPanel = true);
// The full-colour mark for windows and the About panel; null when it is not available.
QIcon applicationIcon();

} // namespace Brand

} // namespace brindlet
