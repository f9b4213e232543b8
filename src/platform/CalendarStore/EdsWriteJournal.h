#pragma once

#include "platform/Files/StagingLocks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brindlet {

// A change that spans two calendars, kept on disk while it is made. No call of the store covers
// two calendars, so a kill between the calls would leave the item in both or in neither; the
// next start finds the record and makes every step again, each one whole in itself.
class EdsWriteJournal {
public:
    struct Step {
        QString book;
        // Written in one receive in place of what the calendar holds of their item; naming zones
        // that the calendar `zonesFrom` defines.
        QStringList components;
        QString zonesFrom;
        // Without components, the item of this UID is removed, or its occurrences from
        // `recurrenceId` as far as `reach` (an EdsStore::Reach) goes.
        QString uid;
        QString recurrenceId;
        int reach = 0;

        bool operator==(const Step&) const = default;
    };

    explicit EdsWriteJournal(QString path);
    // For a source made without a folder of its own (a tool, a test): the program's local data
    // folder. The application passes its flavour's data folder instead.
    static QString defaultPath();

    // Written through to the disk before the first step; false when it could not be. The
    // temporary file of that write is on record in a lock folder beside it while it lives.
    bool record(const QList<Step>& steps);
    // Removes the temporary files of writes that a kill cut short, as their records name them.
    void removeLeftovers();
    // The steps of a change a kill interrupted; none when there is no record. A record that
    // cannot be read is set aside under a time-stamped name.
    std::optional<QList<Step>> pending() const;
    void clear();

private:
    QString m_path;
    StagingLocks m_locks;
};

} // namespace brindlet
