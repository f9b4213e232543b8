#pragma once

namespace brindlet {

// The answer to a taken name.
enum class ConflictChoice { replace, skip, stop };

} // namespace brindlet
