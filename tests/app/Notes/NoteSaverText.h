#pragma once

#include <QString>

namespace brindlet::test {

// The text of one round: its number on the first line, then a body whose length and letter follow
// from the number, so that a reader can tell a whole text from a cut one.
inline QString saverText(int round) {
    return QStringLiteral("round %1\n").arg(round) +
           QString(2000 + (round * 7919) % 60000, QChar(u'a' + round % 26));
}

inline int saverRound(const QString& text) {
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    bool ok = false;
    const int round = first.mid(6).toInt(&ok);
    return first.startsWith(QLatin1String("round ")) && ok ? round : -1;
}

} // namespace brindlet::test
