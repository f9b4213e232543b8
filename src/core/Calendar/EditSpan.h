#pragma once

namespace brindlet {

// How far a change or deletion of a repeating event reaches; ignored for single events.
enum class EditSpan { thisEvent, futureEvents };

} // namespace brindlet
