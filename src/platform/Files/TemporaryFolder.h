#pragma once

#include <QDateTime>
#include <QString>

namespace brindlet {

// Our own folder for temporary items (mode 0700), never loose files in the shared /tmp. Placing an
// item from it into a folder on the same volume is a rename.
class TemporaryFolder {
public:
    explicit TemporaryFolder(QString path);

    // "Temporary Items" in the application's folder under $XDG_CACHE_HOME.
    static QString standardPath();

    QString path() const { return m_path; }
    // Makes the folder when missing and takes its mode back to 0700; false when it cannot.
    bool prepare() const;
    // Removes what an earlier run left here that was last changed more than a day before `now`.
    void removeLeftovers(const QDateTime& now) const;

private:
    QString m_path;
};

} // namespace brindlet
