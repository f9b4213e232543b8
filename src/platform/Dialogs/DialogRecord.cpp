/*
 * Keeps a bounded log by dropping the oldest lines after each append.
 */
#include "platform/Dialogs/DialogRecord.h"

namespace brindlet {

void DialogRecord::append(const QString& line) {
    m_lines.append(line);
    while (m_lines.size() > limit)
        m_lines.removeFirst();
}

} // namespace brindlet
