/*
 * Settles the window flags once, at construction; a later headless change does not reach them.
 */
#include "platform/Headless/StayingWindow.h"

#include "platform/Headless/WindowChoice.h"

namespace brindlet {

StayingWindow::StayingWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, WindowChoice::staying(flags)) {}

} // namespace brindlet
