#include "app/BrindletApplication.h"
#include "platform/Paste/PasteIntoApps.h"

int main(int argc, char** argv) {
    using namespace brindlet;
    // No update framework is bundled: the package manager updates this copy.
    return BrindletApplication::run(argc, argv, DistributionChannel::direct, {},
                                    std::make_shared<PasteIntoApps>());
}
