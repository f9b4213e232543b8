#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

// Evolution Data Server, reached with libecal's asynchronous calls on the GLib main context that
// Qt's event dispatcher runs: calls start on the main thread and their answers arrive there.
// Items travel as iCalendar text, copies that any thread may read. GLib stays in the source file.
class EdsStore : public QObject {
    Q_OBJECT

public:
    enum class Kind { events, tasks };
    // How far a change or removal of a repeating item reaches.
    enum class Reach { thisOne, thisAndFuture, all };

    struct Book {
        QString uid;
        Kind kind = Kind::events;
        QString title;
        QString account;     // the parent source's name; empty when it has none
        QList<double> color; // red, green, blue from 0 to 1; empty for none
        bool writable = false;
        QString address; // the user's address in this calendar; empty when unknown
    };

    using Done = std::function<void(std::optional<QString> error)>;

    explicit EdsStore(QObject* parent = nullptr);
    ~EdsStore() override;

    // True when Qt runs the GLib main loop, without which no answer would ever arrive.
    static bool runsOnGlibLoop();

    // Opens the registry and connects every enabled calendar and task list. Answers an error when
    // the registry cannot be reached; a calendar that cannot be connected is left out and logged.
    // Once open, the calendars are opened again when their service goes or is replaced; open()
    // meanwhile waits for that reopening.
    void open(Done done);
    bool isOpen() const;
    // The registry is open but the calendar service is gone and not (yet) back.
    bool isAway() const;
    // How often the calendar service went away since the store was made.
    int losses() const;
    QList<Book> books(Kind kind) const;
    std::optional<Book> book(const QString& uid) const;
    QString defaultTaskList() const;
    // The user's addresses of the mail identities in the registry, aliases too.
    QStringList identities() const;

    // The components matching an expression of the store's query language; errors are logged and
    // answer no components.
    void objects(const QString& bookUid, const QString& query, std::function<void(QStringList)> done);
    // The item of a UID with its moved occurrences; an empty list when it is gone.
    void objectsForUid(const QString& bookUid, const QString& uid,
                       std::function<void(std::expected<QStringList, QString>)> done);
    // The VTIMEZONE text the calendar holds for a TZID; empty when it holds none, or answers with a
    // zone of another name.
    void timezone(const QString& bookUid, const QString& tzid, std::function<void(QString)> done);
    // Writes the components of one item (a series and its moved occurrences) in one go, in place
    // of what the calendar holds of that item; writing moved occurrences one by one would make
    // the store exclude their dates from the series.
    // Several items may go in one call, which the calendar takes as one change.
    virtual void receive(const QString& bookUid, const QStringList& components, Done done);
    // Gives the calendar a zone's definition (a VTIMEZONE) that its items may name.
    void addTimezone(const QString& bookUid, const QString& vtimezone, Done done);
    virtual void create(const QString& bookUid, const QString& component,
                        std::function<void(std::expected<QString, QString>)> done);
    virtual void modify(const QString& bookUid, const QString& component, Reach reach, Done done);
    // Writes series and single items as they stand, each in place of the one of its UID, in one
    // call; their moved occurrences stay as they are.
    virtual void rewrite(const QString& bookUid, const QStringList& components, Done done);
    virtual void remove(const QString& bookUid, const QString& uid, const QString& recurrenceId, Reach reach,
                        Done done);
    // Asks every calendar to fetch from its server; what arrives is announced by changed().
    void refresh();

Q_SIGNALS:
    // The store's content may have changed (items, calendars or their properties).
    void changed();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace brindlet
