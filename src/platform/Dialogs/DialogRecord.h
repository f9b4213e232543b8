#pragma once

#include <QStringList>

namespace brindlet {

// The last lines that dialogs recorded, oldest first, at most 50.
class DialogRecord {
public:
    static constexpr qsizetype limit = 50;

    void append(const QString& line);
    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

} // namespace brindlet
