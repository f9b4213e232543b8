/*
 * Keeps the refused flag for derived inputs, signalling only when it changes, and creates the X11
 * input.
 */
#include "platform/EdgeInput/EdgeInput.h"

#include "platform/EdgeInput/X11EdgeInput.h"

namespace brindlet {

void EdgeInput::setWheelStepsRefused(bool refused) {
    if (m_wheelStepsRefused == refused)
        return;
    m_wheelStepsRefused = refused;
    emit wheelStepsRefusedChanged(refused);
}

std::unique_ptr<EdgeInput> EdgeInput::make() {
    return std::make_unique<X11EdgeInput>();
}

} // namespace brindlet
