#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace brindlet::test {

// Another program on the same calendars: libecal called directly, as other calendar programs
// call it, so that what our source writes and reads is checked against the store itself.
class SecondClient {
public:
    // Connects to the calendar of the uid; error() tells why not.
    explicit SecondClient(const QString& calendarUid);
    ~SecondClient();
    SecondClient(const SecondClient&) = delete;
    SecondClient& operator=(const SecondClient&) = delete;

    QString error() const;

    // Takes a VCALENDAR as an import does: its VTIMEZONEs, series and moved occurrences.
    bool import(const QString& vcalendar);
    // The stored components of a UID, as the store writes them.
    QStringList raw(const QString& uid);
    bool remove(const QString& uid);

    struct Instance {
        QString summary;
        qint64 start = 0; // seconds since the epoch
        qint64 end = 0;
        QString uid;
        bool operator==(const Instance&) const = default;
    };
    // The store's own expansion of the UID's occurrences in [from, to), of every item for an empty
    // UID; floating times are read in the zone.
    QList<Instance> instances(const QString& uid, const QDateTime& from, const QDateTime& to,
                              const QByteArray& zone);

    // Changes the registry as a calendar program's settings do: a new local calendar under the
    // name (its uid, or empty when refused), a new name, the calendar removed.
    static QString addCalendar(const QString& name);
    static bool renameCalendar(const QString& uid, const QString& name);
    static bool removeCalendar(const QString& uid);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace brindlet::test
