#pragma once

#include "platform/Pasteboard/Pasteboard.h"

#include <memory>

namespace brindlet {

// The desktop's CLIPBOARD selection on X11 and XWayland. Writes go through QClipboard; reads go
// through an X connection of our own, so that waiting for a slow or stalled owner never holds up
// the event loop: XFixes selection events count the changes on a thread of their own, and each
// read converts only the format asked for (incremental transfers included) until its deadline.
class X11Pasteboard final : public Pasteboard {
    Q_OBJECT

public:
    // Nothing when no X server can be reached.
    static std::unique_ptr<X11Pasteboard> make();
    ~X11Pasteboard() override;

    bool canWatch() const override { return true; }
    qint64 changeCount() const override;
    std::expected<QStringList, PasteboardError> formats(QDeadlineTimer deadline) override;
    std::expected<QByteArray, PasteboardError> data(const QString& format, QDeadlineTimer deadline,
                                                    qint64 maxBytes = -1) override;
    qint64 write(const Contents& contents) override;

private:
    struct Reader;
    explicit X11Pasteboard(std::unique_ptr<Reader> reader);
    std::unique_ptr<Reader> m_reader;
};

} // namespace brindlet
