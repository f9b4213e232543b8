#pragma once

#include "platform/Pasteboard/Pasteboard.h"

#include <mutex>

namespace brindlet {

// A private clipboard that no other application sees: the test mode's and the tests'. A format
// written with a null QByteArray is offered without data, as an owner that fails to deliver it.
class InMemoryPasteboard final : public Pasteboard {
    Q_OBJECT

public:
    using Pasteboard::Pasteboard;

    bool canWatch() const override { return true; }
    qint64 changeCount() const override;
    std::expected<QStringList, PasteboardError> formats(QDeadlineTimer deadline) override;
    std::expected<QByteArray, PasteboardError> data(const QString& format, QDeadlineTimer deadline,
                                                    qint64 maxBytes = -1) override;
    qint64 write(const Contents& contents) override;

    // What was last written.
    Contents contents() const;
    // Sets the contents without a change: an owner that offers its formats only a while after it
    // took the clipboard.
    void fill(const Contents& contents);

private:
    mutable std::mutex m_mutex;
    Contents m_contents;
    qint64 m_changeCount = 0;
};

} // namespace brindlet
