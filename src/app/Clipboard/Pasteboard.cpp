/*
 * Gives the desktop clipboard and a private, in-memory one the same interface. Each call picks its
 * side by isPrivate(), and a change counter lets callers notice new contents without comparing
 * them.
 */
#include "app/Clipboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace brindlet {

namespace {
// Counts the desktop clipboard's changes once, for every Pasteboard over it.
qint64& desktopChanges() {
    static qint64 changes = 0;
    static const bool connected = [] {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { ++changes; });
        return true;
    }();
    Q_UNUSED(connected);
    return changes;
}
} // namespace

Pasteboard::Pasteboard() {
    // Connects the counter now; changes made before the first call are not counted.
    desktopChanges();
}

Pasteboard::Pasteboard(QString privateName) : m_name(std::move(privateName)), m_private(new QMimeData) {}

Pasteboard::~Pasteboard() {
    delete m_private;
}

qint64 Pasteboard::changeCount() const {
    return isPrivate() ? m_changes : desktopChanges();
}

const QMimeData* Pasteboard::contents() const {
    return isPrivate() ? m_private : QGuiApplication::clipboard()->mimeData();
}

void Pasteboard::setContents(QMimeData* data) {
    if (!isPrivate()) {
        QGuiApplication::clipboard()->setMimeData(data);
        return;
    }
    delete m_private;
    // Null becomes an empty object, so private contents() does not return null. Pointers it gave
    // out earlier are dead after the delete above.
    m_private = data ? data : new QMimeData;
    ++m_changes;
}

void Pasteboard::clearContents() {
    if (!isPrivate()) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    // Goes through setContents so that clearing counts as a change too.
    setContents(new QMimeData);
}

} // namespace brindlet
