#pragma once

#include "platform/Files/LocalFileSystem.h"

#include <QHash>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace brindlet {

// The real file system with faults on request, for tests: a change touching a chosen path fails
// with a chosen error, a copy breaks off after some bytes, and a hook runs just before each change
// acts (after the caller's own existence test), so tests can take a name at that moment.
class FaultyFileSystem : public LocalFileSystem {
public:
    using BeforeAct = std::function<void(const QString& destination)>;

    // Every change whose source or destination is the path fails with the error and does nothing.
    void failOn(const QString& path, int error);
    // Copies of file contents stop with EIO after this many bytes.
    void breakCopiesAfter(qint64 bytes);
    void setBeforeAct(BeforeAct hook);
    // Device nodes are refused with EPERM, as the kernel refuses them to a user without CAP_MKNOD.
    void refuseDeviceNodes();

    Outcome move(const QString& from, const QString& to) override;
    Copied copy(const QString& from, const QString& to) override;
    Outcome makeFolder(const QString& path) override;
    Outcome makeLink(const QString& path, const QString& target) override;
    Outcome writeNew(const QString& path, const QByteArray& bytes) override;
    Outcome remove(const QString& path) override;

protected:
    std::error_code copyContents(int from, int to) override;
    std::error_code makeNode(const QByteArray& path, mode_t mode, dev_t device) override;

private:
    std::optional<std::error_code> enter(const QString& source, const QString& destination);

    std::mutex m_mutex;
    QHash<QString, int> m_failures;
    std::optional<qint64> m_copyLimit;
    BeforeAct m_beforeAct;
    std::atomic<bool> m_refuseDeviceNodes = false;
};

} // namespace brindlet
