/*
 * Swaps two names in one system call, so a failure leaves both as they were.
 */
#include "platform/Update/DirectoryExchange.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>

namespace brindlet {

std::expected<void, QString> DirectoryExchange::exchange(const QString& first, const QString& second) {
    // Named locals keep the encoded bytes alive while the call reads them.
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return {};
    return std::unexpected(QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace brindlet
