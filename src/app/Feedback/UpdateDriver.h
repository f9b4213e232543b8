#pragma once

#include <functional>
#include <memory>

namespace brindlet {

struct AppContext;
struct UpdateSource;

// What finds and offers new versions for the updates service. Idle until started.
class UpdateDriver {
public:
    virtual ~UpdateDriver() = default;
    // Starts checking on its own schedule, on the test channel too when asked.
    virtual void start(bool testChannel) = 0;
    // Whether a check can begin now.
    virtual bool canCheckForUpdates() const = 0;
    // Checks now and tells the user what it found, also when nothing or a failure.
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
    virtual void setTestChannel(bool testChannel) = 0;
};

// Made only for a copy that updates through its feed.
using MakeUpdateDriver = std::function<std::unique_ptr<UpdateDriver>(const AppContext&, const UpdateSource&)>;

} // namespace brindlet
