#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <expected>

namespace brindlet {

// Reads the verbose listing of a tar archive (GNU tar with C quoting) and refuses any member that
// would land outside the folder it is unpacked in: absolute names, "..", links leading out, and
// anything but files, folders and links.
struct ArchiveListing {
    Q_DECLARE_TR_FUNCTIONS(ArchiveListing)

public:
    // The arguments that make tar print such a listing of `archive`.
    static QStringList listArguments(const QString& archive);
    // Nothing when every member stays inside; else why not.
    static std::expected<void, QString> check(const QByteArray& listing);
};

} // namespace brindlet
