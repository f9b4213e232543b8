/*
 * Emits the out-of-line virtual destructor, giving the abstract class one home translation unit.
 */
#include "core/Calendar/CalendarSource.h"

namespace brindlet {

CalendarSource::~CalendarSource() = default;

} // namespace brindlet
