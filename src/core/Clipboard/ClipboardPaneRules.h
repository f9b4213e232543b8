#pragma once

#include <QList>
#include <QString>

namespace brindlet {

// The choices of the Clipboard settings pane's menus and their titles.
namespace ClipboardPaneRules {

QList<qint64> historyLengths();
QString historyLengthTitle(qint64 clips);
// Kilobytes: up to 1023 in KB, from 1024 in whole MB.
QList<qint64> textLimits();
QString textLimitTitle(qint64 kilobytes);
QList<qint64> imageLimits();
QString imageLimitTitle(qint64 megabytes);

} // namespace ClipboardPaneRules

} // namespace brindlet
