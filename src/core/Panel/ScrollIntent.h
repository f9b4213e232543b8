#pragma once

namespace brindlet {

// What a scroll at the top edge means: pull the panel down or push it back up.
enum class ScrollIntent { pullDown, pushUp };

} // namespace brindlet
