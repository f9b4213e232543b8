#include "app/BrindletApplication.h"
#include "app/Feedback/FeedUpdates.h"
#include "platform/Paste/PasteIntoApps.h"

int main(int argc, char** argv) {
    using namespace brindlet;
    // The driver reads the release feed; it is made only for a release build that names a feed
    // and a key.
    return BrindletApplication::run(argc, argv, DistributionChannel::direct, &FeedUpdates::make,
                                    std::make_shared<PasteIntoApps>());
}
