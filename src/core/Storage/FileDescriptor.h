#pragma once

#include <QByteArray>
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace brindlet {

// An open file descriptor (or none, -1), closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_fd, -1));
        return *this;
    }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // Closes the one held, then holds fd.
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

    // Closes now, so that a failed close can be reported.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

    // Writes all of data, again after an interruption; false at the first failed or empty write.
    bool writeAll(const QByteArray& data) const {
        qsizetype written = 0;
        while (written < data.size()) {
            const ssize_t count = ::write(m_fd, data.constData() + written, size_t(data.size() - written));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            written += count;
        }
        return true;
    }

private:
    int m_fd;
};

} // namespace brindlet
