#pragma once

namespace brindlet {

// "- ", "1. " or "- [ ] " at the line's start.
enum class ListStyle { bulleted, numbered, checklist };

} // namespace brindlet
