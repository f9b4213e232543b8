// Writes the record of a move of one event between two calendars, as the calendar source does
// before the move's first step, and ends: a test kills it at chosen moments of that write.
// Arguments: the record's path, the event's UID, its text, the calendar it leaves, the one it joins.
#include "platform/CalendarStore/EdsWriteJournal.h"

#include <QString>

int main(int argc, char** argv) {
    if (argc != 6)
        return 2;
    const auto arg = [argv](int i) { return QString::fromUtf8(argv[i]); };
    using Step = brindlet::EdsWriteJournal::Step;
    const Step add{arg(5), {arg(3)}, arg(4), {}, {}, 0};
    const Step take{arg(4), {}, {}, arg(2), {}, 2};
    return brindlet::EdsWriteJournal(arg(1)).record({add, take}) ? 0 : 1;
}
