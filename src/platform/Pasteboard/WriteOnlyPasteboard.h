#pragma once

#include "platform/Pasteboard/Pasteboard.h"

#include <atomic>

namespace brindlet {

// The clipboard where no X server is reachable (a native Wayland session): QClipboard writes it,
// but without focus Wayland shows an application nothing of other applications' copies.
class WriteOnlyPasteboard final : public Pasteboard {
    Q_OBJECT

public:
    WriteOnlyPasteboard();

    bool canWatch() const override { return false; }
    qint64 changeCount() const override { return m_changes; }
    std::expected<QStringList, PasteboardError> formats(QDeadlineTimer) override {
        return std::unexpected(PasteboardError::unavailable);
    }
    std::expected<QByteArray, PasteboardError> data(const QString&, QDeadlineTimer, qint64 = -1) override {
        return std::unexpected(PasteboardError::unavailable);
    }
    qint64 write(const Contents& contents) override;

private:
    std::atomic<qint64> m_changes = 0;
};

} // namespace brindlet
