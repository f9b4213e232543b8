#pragma once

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

    // Written through to the disk before the first step; false when it could not be.
    bool record(const QList<Step>& steps);
    // The steps of a change a kill interrupted; none when there is no record. A record that
    // cannot be read is set aside under a time-stamped name.
    std::optional<QList<Step>> pending() const;
    void clear();

private:
    QString m_path;
};

} // namespace brindlet
