/*
 * Builds signed release archives for the update tests. A test lays out a small program folder with
 * makeCopy(), packs it with pack(), and describes the finished archive with signedItem(), which
 * signs it with the secret whose public half releasePublicKey() gives. The archive has to be
 * complete before it is signed, since length and signature are taken from its bytes.
 */
#pragma once

#include "TestFiles.h"
#include "core/Release/AppcastItem.h"
#include "core/Release/Ed25519.h"

#include <QDir>
#include <QProcess>

namespace brindlet::test {

// RFC 8032's first test key signs the test releases.
inline QByteArray releaseSecret() {
    return QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
}

inline QString releasePublicKey() {
    // Derived from the secret, so the two halves cannot drift apart.
    return QString::fromLatin1(Ed25519::publicKey(releaseSecret())->toBase64());
}

// A self-contained copy of the application in `prefix`: its program prints `text`.
inline bool makeCopy(const QString& prefix, const QByteArray& text) {
    if (!QDir().mkpath(prefix + QStringLiteral("/bin")) ||
        !QDir().mkpath(prefix + QStringLiteral("/share/brindlet")))
        return false;
    const QString program = prefix + QStringLiteral("/bin/brindlet");
    // The steps stop at the first failure, and the marker is written last. The text goes into the
    // script unquoted: "new" gives the line "echo new", which tests compare byte for byte.
    return writeFile(program, "#!/bin/sh\necho " + text + "\n") &&
           QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
           writeFile(prefix + QStringLiteral("/share/brindlet/self-contained"), "marker\n");
}

// True only for a normal exit with code 0 within 60 seconds.
inline bool tar(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("tar"), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The folder packed as a release archive.
inline bool pack(const QString& folder, const QString& archive, const QStringList& more = {}) {
    // Packing "." from inside the folder keeps the folder's own path out of the entry names.
    // Additional options go before the ".".
    return tar(QStringList{QStringLiteral("--create"), QStringLiteral("--gzip"), QStringLiteral("--file"),
                           archive, QStringLiteral("--directory"), folder} +
               more + QStringList{QStringLiteral(".")});
}

// The feed item of an archive, signed.
inline AppcastItem signedItem(const QString& archive, const QString& url) {
    // One read serves both length and signature, so they describe the same bytes.
    const QByteArray bytes = readFile(archive);
    return AppcastItem{.title = QStringLiteral("Brindlet 2.1"),
                       .version = QStringLiteral("6"),
                       .shortVersion = QStringLiteral("2.1"),
                       .url = url,
                       .length = bytes.size(),
                       .edSignature = QString::fromLatin1(Ed25519::sign(bytes, releaseSecret())->toBase64())};
}

} // namespace brindlet::test
