/*
 * Holds the fixed, ascending choices for three settings and builds a translated title for each
 * number.
 */
#include "core/Clipboard/ClipboardPaneRules.h"

#include <QCoreApplication>

namespace brindlet::ClipboardPaneRules {

QList<qint64> historyLengths() {
    return {0, 25, 50, 100, 200, 500, 1000, 2000};
}

QString historyLengthTitle(qint64 clips) {
    if (clips == 0)
        return QCoreApplication::translate("ClipboardPane", "No history");
    // No digit grouping: "2000 clips".
    return QCoreApplication::translate("ClipboardPane", "%1 clips").arg(clips);
}

QList<qint64> textLimits() {
    return {100, 512, 1024, 5120, 20480};
}

QString textLimitTitle(qint64 kilobytes) {
    if (kilobytes < 1024)
        return QCoreApplication::translate("ClipboardPane", "%1 KB").arg(kilobytes);
    // Whole division drops a remainder: 5120 gives "5 MB", and 1536 would give "1 MB". The list's
    // values from 1024 up all divide evenly.
    return imageLimitTitle(kilobytes / 1024);
}

QList<qint64> imageLimits() {
    return {2, 5, 10, 25, 50, 100};
}

QString imageLimitTitle(qint64 megabytes) {
    return QCoreApplication::translate("ClipboardPane", "%1 MB").arg(megabytes);
}

} // namespace brindlet::ClipboardPaneRules
