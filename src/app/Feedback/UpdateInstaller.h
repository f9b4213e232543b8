#pragma once

#include "core/Release/AppcastItem.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;

namespace brindlet {

class Clock;
class SecureDownload;

// Replaces a self-contained copy (a prefix of the user's holding bin/brindlet and the marker
// share/brindlet/self-contained) with a signed release archive. Nothing downloaded is unpacked
// unless its whole file carries a valid signature.
class UpdateInstaller : public QObject {
    Q_OBJECT

public:
    using Result = std::expected<void, QString>;

    static constexpr qint64 maximumArchive = qint64(512) * 1024 * 1024;
    static constexpr const char* marker = "share/brindlet/self-contained";
    static constexpr const char* executable = "bin/brindlet";

    // The prefix of a self-contained copy whose executable lies in `executableFolder`: the user's
    // own, writable, outside /usr, holding the marker. Nothing for any other copy.
    static std::optional<QString> selfContainedPrefix(const QString& executableFolder);

    UpdateInstaller(QNetworkAccessManager& network, Clock& clock, QString prefix, QString publicKey);
    ~UpdateInstaller() override;

    const QString& prefix() const { return m_prefix; }
    // Downloads the item's archive and installs it (unpacking on a worker thread); `done` is called
    // once on the main thread.
    void install(const AppcastItem& item, std::function<void(Result)> done);
    bool isBusy() const { return m_download || m_unpacking; }

    // The steps after the download: signature, listing, unpacking beside the prefix, checks, swap.
    // `work` is a private folder on the prefix's file system.
    static Result installArchive(const QString& archive, const AppcastItem& item, const QString& publicKey,
                                 const QString& prefix, const QString& work);

private:
    void finish(const Result& result, const std::function<void(Result)>& done);

    QNetworkAccessManager& m_network;
    Clock& m_clock;
    QString m_prefix;
    QString m_publicKey;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QFile> m_archive;
    std::unique_ptr<SecureDownload> m_download;
    bool m_unpacking = false;
};

} // namespace brindlet
