#pragma once

#include "app/AppController.h"
#include "core/BuildInfo.h"

#include <memory>

namespace brindlet {

class PasteDriver;

// The run function: reads the build identity and the launch options, makes the tray application
// and its delegate, and runs the event loop until the process ends.
namespace BrindletApplication {

// The status the process ends with.
int run(int argc, char** argv, DistributionChannel channel, AppController::MakeUpdateDriver updates,
        std::shared_ptr<PasteDriver> paste);

// Sets the X11 platform unless the user chose one; the reason when no display can be had.
std::optional<QString> prepareDisplay();

} // namespace BrindletApplication

} // namespace brindlet
