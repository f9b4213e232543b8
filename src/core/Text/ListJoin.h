#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace brindlet {

namespace ListJoin {

// The items joined the way the locale writes a list ("A, B and C"); a plain comma join when the
// locale has no list pattern.
QString join(const QStringList& items, const QLocale& locale = QLocale());

} // namespace ListJoin

} // namespace brindlet
