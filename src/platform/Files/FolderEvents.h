#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace brindlet {

// Change notices for folders: what happens directly inside each watched folder and to the folder
// itself. One read of the source gives at most one `changed` per watch.
class FolderEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // An identifier for the folder's watch, or -1 when it cannot be watched. Watching one folder
    // twice gives the same identifier; each watch is ended by one unwatch.
    virtual int watch(const QString& path) = 0;
    virtual void unwatch(int id) = 0;

signals:
    // The names that changed directly inside the folder; empty when the folder itself was renamed,
    // moved or deleted.
    void changed(int id, const QStringList& names);
    // Notices were lost: every watched folder may have changed.
    void overflowed();
    // A volume was mounted or unmounted somewhere: a watched path may name another folder now.
    void mountsChanged();
};

} // namespace brindlet
