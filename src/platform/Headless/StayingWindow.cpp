#include "platform/Headless/StayingWindow.h"

#include "platform/Headless/Headless.h"

namespace brindlet {

StayingWindow::StayingWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, Headless::isOn() ? flags | Qt::BypassWindowManagerHint : flags) {}

} // namespace brindlet
