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

} // namespace BrindletApplication

} // namespace brindlet
