#pragma once

namespace brindlet {

// Whether the machine saves power now: power-profiles-daemon's "power-saver" profile. Off when
// the daemon is not running.
namespace LowPowerMode {
bool isOn();
} // namespace LowPowerMode

} // namespace brindlet
