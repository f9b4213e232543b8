#pragma once

#include <QString>
#include <QStringList>

namespace brindlet {

// What the stand-ins of services not built yet were asked to do, in order ("pages.start").
// Tests read it to see the start order; nothing else depends on it.
class ServiceTrace {
public:
    void note(const QString& line) { m_lines.append(line); }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

} // namespace brindlet
