#pragma once

namespace brindlet {

// The update framework behind the updates service: started once, asked to check on demand.
class UpdateDriver {
public:
    virtual ~UpdateDriver() = default;
    // Starts checking in the background, on the test channel when asked.
    virtual void start(bool testChannel) = 0;
    virtual void setTestChannel(bool testChannel) = 0;
    // Checks now, showing what it finds.
    virtual void checkNow() = 0;
};

} // namespace brindlet
