/*
 * Holds the contents and a change counter under one mutex, so that a worker thread can read while
 * another thread writes. write() replaces the contents, counts and signals, while fill() only
 * replaces. Deadlines are ignored, as there is no other process to wait for.
 */
#include "platform/Pasteboard/InMemoryPasteboard.h"

namespace brindlet {

qint64 InMemoryPasteboard::changeCount() const {
    std::lock_guard lock(m_mutex);
    return m_changeCount;
}

std::expected<QStringList, PasteboardError> InMemoryPasteboard::formats(QDeadlineTimer) {
    std::lock_guard lock(m_mutex);
    QStringList formats;
    for (const auto& [format, data] : std::as_const(m_contents))
        formats << format;
    return formats;
}

std::expected<QByteArray, PasteboardError> InMemoryPasteboard::data(const QString& format, QDeadlineTimer,
                                                                    qint64 maxBytes) {
    std::lock_guard lock(m_mutex);
    for (const auto& [offered, data] : std::as_const(m_contents)) {
        // A null array is passed over, so a later entry of the same format can still answer; an
        // empty but non-null array is returned as data.
        if (offered != format || data.isNull())
            continue;
        if (maxBytes >= 0 && data.size() > maxBytes)
            return std::unexpected(PasteboardError::tooLarge);
        return data;
    }
    return std::unexpected(PasteboardError::unavailable);
}

qint64 InMemoryPasteboard::write(const Contents& contents) {
    qint64 count = 0;
    {
        std::lock_guard lock(m_mutex);
        m_contents = contents;
        count = ++m_changeCount;
    }
    // Emitted after the lock is released: a directly connected slot may read the pasteboard, and
    // locking the mutex twice on one thread would deadlock.
    emit changed();
    return count;
}

void InMemoryPasteboard::fill(const Contents& contents) {
    std::lock_guard lock(m_mutex);
    m_contents = contents;
}

Pasteboard::Contents InMemoryPasteboard::contents() const {
    std::lock_guard lock(m_mutex);
    return m_contents;
}

} // namespace brindlet
