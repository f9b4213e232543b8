#pragma once

#include <QString>

class QMimeData;

namespace brindlet {

// The pasteboard the application reads and writes: the desktop's clipboard, or in the test mode
// a private one of its own that no other application sees.
class Pasteboard {
public:
    // The desktop's clipboard.
    Pasteboard();
    // A private pasteboard under that name, empty at first.
    explicit Pasteboard(QString privateName);
    ~Pasteboard();
    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    bool isPrivate() const { return !m_name.isEmpty(); }
    // Empty for the desktop's clipboard.
    const QString& name() const { return m_name; }
    // Grows by one with every change of the contents.
    qint64 changeCount() const;
    const QMimeData* contents() const;
    // Takes the data.
    void setContents(QMimeData* data);
    void clearContents();

private:
    QString m_name;
    QMimeData* m_private = nullptr;
    qint64 m_changes = 0;
};

} // namespace brindlet
