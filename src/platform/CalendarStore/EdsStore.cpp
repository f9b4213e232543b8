// GLib, GIO and libecal first: their headers use names (signals) that Qt defines as macros. This
// file is built with QT_NO_KEYWORDS and without the precompiled Qt headers.
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "platform/CalendarStore/EdsStore.h"

#include "core/Log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace brindlet {

namespace {

// A null error gives a null QString, so an empty message alone does not tell success from failure.
// The callers here look at the finish function's own result, the error's code or the returned
// object as well.
QString messageOf(GError* error) {
    return error ? QString::fromUtf8(error->message) : QString();
}

// `all` leaves the switch and shares the final return, so a value outside the enumerators also
// becomes E_CAL_OBJ_MOD_ALL.
ECalObjModType modOf(EdsStore::Reach reach) {
    switch (reach) {
    case EdsStore::Reach::thisOne:
        return E_CAL_OBJ_MOD_THIS;
    case EdsStore::Reach::thisAndFuture:
        return E_CAL_OBJ_MOD_THIS_AND_FUTURE;
    case EdsStore::Reach::all:
        break;
    }
    return E_CAL_OBJ_MOD_ALL;
}

// Takes "#rrggbb" and gives red, green and blue from 0 to 1: "#3366cc" is read as 0x3366cc and
// gives 0x33/255 = 0.2, 0x66/255 = 0.4 and 0xcc/255 = 0.8. Null, another length, a missing "#" or
// a digit that is not hexadecimal gives an empty list, which stands for no colour.
QList<double> colorOf(const gchar* text) {
    const QString hex = QString::fromUtf8(text ? text : "");
    if (hex.size() != 7 || !hex.startsWith(QLatin1Char('#')))
        return {};
    bool ok = false;
    const uint value = hex.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

// The calendar factory's name on the session bus (libecal 2.0, Evolution Data Server 3.46).
const char* const calendarFactory = "org.gnome.evolution.dataserver.Calendar8";

// One asynchronous call's continuation; it does nothing once the store is gone.
template <typename F> struct Call {
    // Cleared by Qt when the store is destroyed. GLib still runs the callback of a cancelled call,
    // so the callback has to ask live() before it touches the store. The Call is made with new and
    // taken into a unique_ptr by the callback, which frees it on each way out.
    QPointer<EdsStore> store;
    F done;
};

} // namespace

// The GLib side of the store. It owns the registry, the connected clients and their views, and its
// static functions are the signal and bus handlers, which get the EdsStore as their data pointer.
struct EdsStore::Private {
    // One connected calendar or task list. Both pointers are owned references, but copying a
    // Client copies them without taking new ones, so drop() is the place that releases them, and
    // it has to run before an entry is erased or filled again.
    struct Client {
        ECalClient* client = nullptr;
        ECalClientView* view = nullptr;
        Book book;
    };

    // Counts the connections an opening still waits for and calls `done` when the last has ended.
    // The starter holds one count of its own: with two calendars the count goes 1, 2, 3, falls to
    // 2 when the starter lets go, and reaches 0 after both answers. A calendar that fails counts
    // down too, so `done` gets no error from here.
    struct Opening {
        int pending = 0;
        Done done;
        void finishOne() {
            if (--pending == 0 && done)
                done(std::nullopt);
        }
    };

    EdsStore* q = nullptr;
    // Shared by the asynchronous calls of the store, so one cancel in the destructor ends those
    // still running.
    GCancellable* cancellable = g_cancellable_new();
    ESourceRegistry* registry = nullptr;
    QHash<QString, Client> clients;
    // Uids with a connection under way or waiting for another try. They are not in `clients` yet,
    // and this mark keeps a registry signal from starting a second connection for the same source.
    QSet<QString> connecting;
    // True while a queued changed() has not been emitted yet.
    bool changePending = false;
    // The calendar factory's owner on the bus while it runs; a new owner holds none of the
    // objects the clients were given, so every calendar is opened again.
    guint factoryWatch = 0;
    // The owner's unique bus name, empty while the factory is not running. Comparing it with the
    // new owner's name tells a replaced factory from the same one reported again.
    QString factoryOwner;
    // Set from the factory's loss until the calendars are open again; each loss starts a new
    // generation, and connections of an older one are dropped when they answer.
    bool away = false;
    // True from the start of reopen() until its opening has ended; callers that come meanwhile
    // wait in `pendingReopen` and share that opening.
    bool reopening = false;
    bool tried = false; // the last opening had calendars to open
    // Copied into a connection, a retry or a reopening when it starts and compared when it
    // answers; a difference means lost() ran in between and the answer belongs to clients already
    // dropped.
    int generation = 0;
    // Callers waiting for the calendars to be open again. lost() leaves this list alone, so a loss
    // during a reopening passes them on to the next one.
    QList<Done> pendingReopen;
    // Set when the store starts to end: libedataserver may run the main context while its
    // objects are released, and no answer may reach owners that are already gone.
    bool closing = false;

    // Both tests are needed. The QPointer is cleared in the QObject destructor, which runs after
    // `d` has been destroyed, so `closing` covers the time in which Private is releasing its
    // objects.
    static bool live(const QPointer<EdsStore>& store) { return store && !store->d->closing; }

    ~Private() {
        // Cancelled first, so that the running calls end before the objects they use are released.
        // Their callbacks may still come later and then stop at live().
        g_cancellable_cancel(cancellable);
        if (factoryWatch)
            g_bus_unwatch_name(factoryWatch);
        for (Client& c : clients)
            drop(c);
        if (registry) {
            g_signal_handlers_disconnect_by_data(registry, q);
            g_object_unref(registry);
        }
        g_object_unref(cancellable);
    }

    // Releases one calendar's objects and empties the entry, which also does for an entry that
    // never had any. The handlers were connected with the store as their data, so disconnecting by
    // `q` finds them all; it comes before the unref because a running call can hold the object
    // alive and let it emit again.
    void drop(Client& c) {
        // No stop of the view: that call waits on the main thread for the answer of a backend that
        // may just have died. Released, the view tells its backend without waiting.
        if (c.view) {
            g_signal_handlers_disconnect_by_data(c.view, q);
            g_object_unref(c.view);
        }
        if (c.client) {
            g_signal_handlers_disconnect_by_data(c.client, q);
            g_object_unref(c.client);
        }
        // Clears the book along with the pointers, so a caller that wants to keep something of it
        // has to copy it first.
        c = {};
    }

    // The pointer is borrowed from the entry and stays good until drop(). Null means the calendar
    // is unknown, removed or not connected again yet; the public calls then answer at once, before
    // they return.
    ECalClient* clientOf(const QString& uid) const {
        const auto it = clients.constFind(uid);
        return it == clients.cend() ? nullptr : it->client;
    }

    // Several notes in one turn of the loop make one change.
    void noteChange() {
        if (changePending)
            return;
        changePending = true;
        // Queued with `q` as context: the signal goes out on a later turn of the loop, not from
        // inside a GLib handler, and is discarded if the store is destroyed before then.
        QMetaObject::invokeMethod(
            q,
            [this] {
                // Cleared before the signal, so that a change noted by one of the slots queues a
                // new signal instead of being taken for part of this one.
                changePending = false;
                Q_EMIT q->changed();
            },
            Qt::QueuedConnection);
    }

    // Reads what the source and the client can tell without waiting. The address is left empty
    // because it takes an asynchronous call, which connected() makes. Without a client the book
    // counts as not writable.
    Book bookOf(ESource* source, Kind kind, ECalClient* client) const {
        Book b;
        b.uid = QString::fromUtf8(e_source_get_uid(source));
        b.kind = kind;
        b.title = QString::fromUtf8(e_source_get_display_name(source));
        // The account is the display name of the parent source. It stays empty when the source has
        // no parent or the registry does not know the parent.
        if (const gchar* parentUid = e_source_get_parent(source)) {
            if (ESource* parent = e_source_registry_ref_source(registry, parentUid)) {
                b.account = QString::fromUtf8(e_source_get_display_name(parent));
                g_object_unref(parent);
            }
        }
        const char* extension =
            kind == Kind::events ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
        // Asked first because e_source_get_extension() creates an extension that is missing, and
        // reading a colour should not alter the source.
        if (e_source_has_extension(source, extension)) {
            auto* selectable = E_SOURCE_SELECTABLE(e_source_get_extension(source, extension));
            gchar* color = e_source_selectable_dup_color(selectable);
            b.color = colorOf(color);
            g_free(color);
        }
        b.writable = client && !e_client_is_readonly(E_CLIENT(client));
        return b;
    }

    // Serves the added, modified and removed signals alike. The list is used just for its length
    // in the log; what changed is not passed on, and listeners of changed() read again.
    static void onViewChange(ECalClientView*, gpointer objects, gpointer data) {
        if (static_cast<EdsStore*>(data)->d->closing)
            return;
        qCDebug(Log::calendar) << "change note:" << g_slist_length(static_cast<GSList*>(objects)) << "items";
        static_cast<EdsStore*>(data)->d->noteChange();
    }

    static void onSourceRemoved(ESourceRegistry* registry, ESource* source, gpointer data) {
        onSourceNoted(registry, source, data, false);
    }

    static void onSourcesChanged(ESourceRegistry* registry, ESource* source, gpointer data) {
        onSourceNoted(registry, source, data, true);
    }

    // Decides whether a source belongs among the clients: it has to be enabled and carry a
    // calendar or a task list. Other sources of the registry, such as mail accounts, fail the
    // second test.
    static bool wanted(ESource* source) {
        return e_source_get_enabled(source) && (e_source_has_extension(source, E_SOURCE_EXTENSION_CALENDAR) ||
                                                e_source_has_extension(source, E_SOURCE_EXTENSION_TASK_LIST));
    }

    // Brings `clients` in line with one source. A known source that is removed, disabled or no
    // longer a calendar is dropped; an unknown one that is wanted is connected; a known one that
    // is still wanted has its book read again. A disabled source arrives with `present` true and
    // is caught by wanted().
    static void onSourceNoted(ESourceRegistry*, ESource* source, gpointer data, bool present) {
        auto* store = static_cast<EdsStore*>(data);
        if (store->d->closing)
            return;
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        auto it = store->d->clients.find(uid);
        const bool wanted = present && Private::wanted(source);
        if (it != store->d->clients.end() && !wanted) {
            // Released before the erase, since erasing the entry by itself would leave the client
            // and view references behind.
            store->d->drop(*it);
            store->d->clients.erase(it);
        } else if (it == store->d->clients.end() && wanted) {
            // Told once it is connected: before then the calendar is not among the books.
            if (!store->d->away && !store->d->connecting.contains(uid))
                store->d->connect(source, nullptr);
            return;
        } else if (it != store->d->clients.end()) {
            // Covers a renamed, recoloured or moved calendar. The kind is kept from the first
            // connection because the client was opened for that kind.
            it->book = store->d->bookOf(source, it->book.kind, it->client);
        }
        store->d->noteChange();
    }

    // The factory went (a crash, an update, an idle exit) or another took its place.
    void lost() {
        if (closing || !registry)
            return;
        // Raised before anything is dropped, so that connections, retries and reopenings already
        // under way find themselves outdated when they answer.
        ++generation;
        // An opening still running belongs to the old generation and will return without clearing
        // this flag. Left set, it would make the reopen() below wait for an answer that does not
        // come.
        reopening = false;
        // Taken before the sets are cleared. It decides whether the loss is logged and told to
        // listeners at once; the reopening starts either way.
        const bool had = !clients.isEmpty() || !connecting.isEmpty();
        for (Client& c : clients)
            drop(c);
        clients.clear();
        connecting.clear();
        if (had) {
            qCWarning(Log::calendar) << "the calendar service went away; opening the calendars again";
            away = true;
            noteChange();
        }
        // Nobody waits for this one by a callback; listeners learn of the result through the
        // change noted at its end.
        reopen(nullptr);
    }

    // Opens every enabled calendar again, which starts the factory as the first opening did.
    void reopen(Done done) {
        // Before the registry has come there is nothing to reopen, so the caller is answered
        // without an error.
        if (!registry) {
            if (done)
                done(std::nullopt);
            return;
        }
        // Joins the opening under way rather than connecting the same calendars twice; the
        // callback is answered together with the others.
        if (reopening) {
            if (done)
                pendingReopen.append(std::move(done));
            return;
        }
        if (done)
            pendingReopen.append(std::move(done));
        reopening = true;
        away = true;
        const int current = generation;
        auto opening = std::make_shared<Opening>();
        opening->pending = 1;
        opening->done = [this, current](std::optional<QString>) {
            // A newer loss has begun its own opening. Returning here leaves the flags and the
            // waiting callbacks to that one.
            if (current != generation)
                return;
            reopening = false;
            // One open calendar is enough to count as back. With three enabled and one connected
            // the store is not away; with three enabled and none connected it stays away, and the
            // next open() or the factory's appearance tries again. With none enabled `tried` is
            // false, so an empty setup is not taken for a loss.
            away = tried && clients.isEmpty();
            if (!away)
                qCInfo(Log::calendar) << "the calendars are open again";
            noteChange();
            // The list is taken out first, since a callback may call reopen() again and append to
            // it while the loop runs. The callbacks get no error even when the store is still
            // away; isAway() tells them.
            for (const Done& d : std::exchange(pendingReopen, {}))
                d(std::nullopt);
        };
        connectAll(opening);
        // Gives back the count held since `pending` was set to 1. With no calendar to connect,
        // this is the call that ends the opening.
        opening->finishOne();
    }

    // Starts a connection for each enabled calendar and task list without waiting for any. `tried`
    // records whether there was something to open, which the end of the opening needs to tell
    // "none enabled" from "none answered".
    void connectAll(const std::shared_ptr<Opening>& opening) {
        tried = false;
        for (const char* extension : {E_SOURCE_EXTENSION_CALENDAR, E_SOURCE_EXTENSION_TASK_LIST}) {
            GList* sources = e_source_registry_list_enabled(registry, extension);
            tried = tried || sources;
            // connect() takes its own reference to the source, so the list and its references can
            // be released while the connections are still running.
            for (GList* s = sources; s; s = s->next)
                connect(E_SOURCE(s->data), opening);
            g_list_free_full(sources, g_object_unref);
        }
    }

    static void onFactoryAppeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer data) {
        auto* d = static_cast<EdsStore*>(data)->d.get();
        const QString now = QString::fromUtf8(owner);
        // Three cases follow. Another owner where one was known means the factory was replaced,
        // and its clients are lost. No known owner while the store is away means the factory came
        // back, and the calendars are opened unless that has begun. Otherwise, as at the first
        // start, only the name is remembered.
        const QString before = std::exchange(d->factoryOwner, now);
        if (!before.isEmpty() && before != now)
            d->lost();
        else if (d->away && !d->reopening)
            d->reopen(nullptr);
    }

    static void onFactoryVanished(GDBusConnection*, const gchar*, gpointer data) {
        auto* d = static_cast<EdsStore*>(data)->d.get();
        // Not running before anything was opened is no loss: opening starts it.
        if (!std::exchange(d->factoryOwner, QString()).isEmpty())
            d->lost();
    }

    // A call the bus could not deliver: the client's objects belong to a factory that is gone.
    static bool isDeliveryError(const GError* error) {
        // D-Bus errors of any code count, as does a closed connection. An error the calendar
        // itself reports, such as an item not found, has another domain and is taken as a real
        // answer. Null gives false.
        return error &&
               (error->domain == G_DBUS_ERROR || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED));
    }

    // A call that failed because the factory is gone tells of the loss before its answer goes on,
    // so that the caller sees the store away, not a refusal.
    static void noteLoss(const QPointer<EdsStore>& store, const GError* error) {
        // Callbacks call this before g_clear_error(), since it reads the error, and before `done`.
        // The test of `away` keeps several calls that fail together from each starting a new
        // generation and throwing away the reopening the first one began.
        if (live(store) && isDeliveryError(error) && !store->d->away)
            store->d->lost();
    }

    // The registry tells of a calendar added by another program before the calendar factory may
    // have heard of it; the factory then knows no such calendar. Asked again a few times.
    static constexpr int unknownTries = 8;

    // Waits and then connects the source again, leaving its uid in `connecting` for the wait. The
    // opening that asked first is not held up: it has been counted down by then, and a later
    // success is told as a change.
    void connectAgainLater(const QString& uid, int tries) {
        // `tries` counts the attempts made, from 1. The pauses after attempts 1 to 7 are 250, 500,
        // 1000, 2000, 4000, 4000 and 4000 ms, 15750 ms together. The eighth attempt is the last,
        // and its failure is logged like any other.
        const int pause = 250 << std::min(tries - 1, 4); // 250 ms to 4 s, 16 s in all
        qCDebug(Log::calendar) << "the calendar service does not know" << uid << "yet; asked again in"
                               << pause << "ms";
        QTimer::singleShot(pause, q, [this, uid, tries, current = generation] {
            // The order matters, as remove() changes the set: an outdated timer must return before
            // it, or it would take away the mark of a newer connection. When the mark is there it
            // is taken off here, and connect() sets it again.
            if (closing || current != generation || !connecting.remove(uid) || clients.contains(uid))
                return;
            // Looked up afresh by uid because the source may have been removed or disabled during
            // the pause.
            if (ESource* source = e_source_registry_ref_source(registry, uid.toUtf8().constData())) {
                if (wanted(source))
                    connect(source, nullptr, tries);
                g_object_unref(source);
            }
        });
    }

    // Starts one connection; `opening` is null for a calendar added later or tried again, and
    // `tries` is the number of earlier attempts. A source with both extensions is opened as a
    // calendar of events.
    void connect(ESource* source, std::shared_ptr<Opening> opening, int tries = 0) {
        const Kind kind =
            e_source_has_extension(source, E_SOURCE_EXTENSION_CALENDAR) ? Kind::events : Kind::tasks;
        const ECalClientSourceType type =
            kind == Kind::events ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS : E_CAL_CLIENT_SOURCE_TYPE_TASKS;
        // Counted before the call starts, so that the opening cannot end while this connection is
        // still to answer.
        if (opening)
            ++opening->pending;
        connecting.insert(QString::fromUtf8(e_source_get_uid(source)));
        qCDebug(Log::calendar) << "connecting:" << e_source_get_display_name(source);
        // What the answer needs: the store to ask live(), the opening to count down, the
        // generation to compare, and a reference of its own to the source, which the callback
        // releases at its end.
        struct Connecting {
            QPointer<EdsStore> store;
            std::shared_ptr<Opening> opening;
            Kind kind;
            ESource* source;
            int generation;
            int tries;
        };
        auto* call = new Connecting{.store = q,
                                    .opening = opening,
                                    .kind = kind,
                                    .source = static_cast<ESource*>(g_object_ref(source)),
                                    .generation = generation,
                                    .tries = tries + 1};
        e_cal_client_connect(
            source, type, 5, cancellable,
            [](GObject*, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Connecting> call(static_cast<Connecting*>(data));
                GError* error = nullptr;
                EClient* client = e_cal_client_connect_finish(result, &error);
                // False when the store is ending or a loss came after the start. Such an answer
                // may release what it was given and count its opening down, but must not touch the
                // clients or the connecting marks.
                const bool current = live(call->store) && call->store->d->generation == call->generation;
                const QString uid = QString::fromUtf8(e_source_get_uid(call->source));
                // Not found here can mean the factory has not heard of the source yet. The error
                // is cleared in this branch so that no warning is logged for a calendar that will
                // be asked for again.
                if (current && !client && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND) &&
                    call->tries < unknownTries) {
                    // Still connecting: a note of the registry meanwhile starts no second connection.
                    call->store->d->connectAgainLater(uid, call->tries);
                    g_clear_error(&error);
                } else if (current) {
                    // Taken off on success and on final failure alike. After a failure a later
                    // signal of the registry may thus start a new connection.
                    call->store->d->connecting.remove(uid);
                }
                if (current && client) {
                    // The reference to the client passes to connected(). In the other branch a
                    // client that came too late is released here.
                    call->store->d->connected(call->source, call->kind, E_CAL_CLIENT(client), call->opening);
                } else {
                    if (client)
                        g_object_unref(client);
                    if (error && current)
                        qCWarning(Log::calendar)
                            << "calendar not connected:" << e_source_get_display_name(call->source)
                            << messageOf(error);
                    // A failed, postponed or outdated connection is counted down as well, since
                    // the opening would otherwise wait for it without end. A successful one is
                    // counted down later, when connected() has its address.
                    if (call->opening && live(call->store))
                        call->opening->finishOne();
                }
                g_clear_error(&error);
                g_object_unref(call->source);
            },
            call);
    }

    // Takes over the client reference and makes the calendar visible in books(). Then it starts
    // the change notes and asks for the address, and the opening counts this calendar as done when
    // the address has answered.
    void connected(ESource* source, Kind kind, ECalClient* client, std::shared_ptr<Opening> opening) {
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        Client& c = clients[uid];
        // Releases the objects of an entry that is already there; for a new uid the entry is empty
        // and this does nothing.
        drop(c);
        c.client = client;
        c.book = bookOf(source, kind, client);
        qCDebug(Log::calendar) << "calendar connected:" << c.book.title << "after" << generation << "losses";
        // Connected swapped, so the store comes as the handler's first argument. It is still the
        // handler's data, which lets drop() find it.
        g_signal_connect_swapped(client, "notify::readonly",
                                 G_CALLBACK(+[](EdsStore* store) { store->d->refreshBooks(); }), q);
        // The calendar's backend process ended, though the factory may still run.
        g_signal_connect_swapped(client, "backend-died", G_CALLBACK(+[](EdsStore* store) {
                                     // Queued because lost() disconnects and releases the very
                                     // client that is emitting this signal.
                                     QMetaObject::invokeMethod(
                                         store, [store] { store->d->lost(); }, Qt::QueuedConnection);
                                 }),
                                 q);
        startView(uid);
        // The address tells the user's own invitations from others'; asked once per connection.
        auto* call = new Call<std::shared_ptr<Opening>>{q, opening};
        e_client_get_backend_property(
            E_CLIENT(client), E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, cancellable,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Call<std::shared_ptr<Opening>>> call(
                    static_cast<Call<std::shared_ptr<Opening>>*>(data));
                gchar* value = nullptr;
                // The error is not asked for: on failure `value` stays null and the address
                // becomes empty, which does not keep the calendar from being used.
                e_client_get_backend_property_finish(E_CLIENT(object), result, &value, nullptr);
                if (live(call->store)) {
                    const QString uid =
                        QString::fromUtf8(e_source_get_uid(e_client_get_source(E_CLIENT(object))));
                    // Looked up again by uid, since the calendar may have been removed or lost
                    // while the question was under way.
                    auto it = call->store->d->clients.find(uid);
                    if (it != call->store->d->clients.end())
                        it->book.address = QString::fromUtf8(value ? value : "");
                    // Counting down only now means that the books carry their addresses when the
                    // opening's callback runs. Without an opening nobody waits, so the new
                    // calendar is announced as a change instead.
                    if (call->done)
                        call->done->finishOne();
                    else
                        call->store->d->noteChange(); // a calendar added since the opening
                }
                g_free(value);
            },
            call);
    }

    void refreshBooks() {
        for (Client& c : clients) {
            // Kept across the rebuild because bookOf() returns a book without an address and the
            // backend is not asked again.
            const QString address = c.book.address;
            c.book = bookOf(e_client_get_source(E_CLIENT(c.client)), c.book.kind, c.client);
            c.book.address = address;
        }
        noteChange();
    }

    // Asks for a live view of the calendar, the source of the notes that end in changed(). The uid
    // travels with the call, not a pointer to the entry, because the entry can be gone by the time
    // of the answer.
    void startView(const QString& uid) {
        auto* call = new Call<QString>{q, uid};
        e_cal_client_get_view(
            clients[uid].client, "#t", cancellable,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Call<QString>> call(static_cast<Call<QString>*>(data));
                ECalClientView* view = nullptr;
                GError* error = nullptr;
                e_cal_client_get_view_finish(E_CAL_CLIENT(object), result, &view, &error);
                if (!live(call->store)) {
                    if (view)
                        g_object_unref(view);
                    g_clear_error(&error);
                    return;
                }
                auto it = call->store->d->clients.find(call->done);
                // The calendar may have been dropped, or opened again under the same uid with
                // another client. A view of the old client must not be put into the new entry, so
                // it is released.
                if (it == call->store->d->clients.end() || it->client != E_CAL_CLIENT(object)) {
                    if (view)
                        g_object_unref(view);
                    g_clear_error(&error);
                    return;
                }
                // The calendar stays open and can be read and written without a view; changes made
                // elsewhere are then not told.
                if (!view) {
                    qCWarning(Log::calendar) << "no change notes from" << it->book.title << messageOf(error);
                    g_clear_error(&error);
                    return;
                }
                EdsStore* store = call->store;
                // The entry takes over the view's reference, and drop() releases it.
                it->view = view;
                // The handler just counts the items, so their uids are enough and the backend need
                // not send whole components.
                GSList* fields = g_slist_append(nullptr, const_cast<char*>("UID"));
                e_cal_client_view_set_fields_of_interest(view, fields, nullptr);
                g_slist_free(fields);
                // Without the initial notification flag the view tells of changes from now on.
                // With it, each opening would first report the items already there as added.
                e_cal_client_view_set_flags(view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
                // Connected before the view starts, so that no note can come between the start and
                // the handlers.
                for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
                    g_signal_connect(view, signal, G_CALLBACK(onViewChange), store);
                e_cal_client_view_start(view, &error);
                if (error)
                    qCWarning(Log::calendar) << "change notes not started:" << messageOf(error);
                else
                    qCDebug(Log::calendar) << "change notes started:" << it->book.title;
                g_clear_error(&error);
            },
            call);
    }
};

EdsStore::EdsStore(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    // Set after construction, since the members of Private do not need it; it has to be there
    // before the first call that uses the loop.
    d->q = this;
}

EdsStore::~EdsStore() {
    // Set in the body, which runs before `d` is destroyed, so the handlers and live() already see
    // it while ~Private() releases the objects.
    d->closing = true;
}

// The answers of GIO and libecal arrive through GLib's main context, which Qt's GLib dispatcher
// runs. With another dispatcher on this thread the callbacks would not be called. The class is
// tested by name, which also finds the dispatchers derived from it; a thread without a dispatcher
// gives false.
bool EdsStore::runsOnGlibLoop() {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

void EdsStore::open(Done done) {
    // Later calls do not make a second registry: when the store is away they open the calendars
    // again, otherwise they answer at once, before returning.
    if (d->registry) {
        if (d->away)
            d->reopen(std::move(done));
        else
            done(std::nullopt);
        return;
    }
    // The mail providers are loaded here, on the main thread. Left to the registry, its own thread
    // loads them as it makes its first source, and a quit meanwhile ends the process under that
    // load: exit marks each library unset as it finalizes it, so a library loaded then sets up its
    // dependencies again, and GObject, set up twice, aborts the process.
    e_source_camel_register_types();
    auto* call = new Call<Done>{this, std::move(done)};
    e_source_registry_new(
        d->cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GError* error = nullptr;
            ESourceRegistry* registry = e_source_registry_new_finish(result, &error);
            if (!Private::live(call->store)) {
                if (registry)
                    g_object_unref(registry);
                g_clear_error(&error);
                return;
            }
            // messageOf() is empty when there is no error object, and the fixed text then keeps
            // the caller from getting an empty message.
            if (!registry) {
                const QString message = messageOf(error);
                g_clear_error(&error);
                call->done(message.isEmpty() ? QStringLiteral("no calendar registry") : message);
                return;
            }
            // Without the store's services on the bus the registry still comes up, empty: one that
            // answers holds at least its built-in calendars.
            GList* all = e_source_registry_list_sources(registry, nullptr);
            const bool answers = all != nullptr;
            g_list_free_full(all, g_object_unref);
            if (!answers) {
                // `registry` has not been set yet, so isOpen() stays false and a later open()
                // starts from the beginning.
                g_object_unref(registry);
                call->done(QStringLiteral("no calendar registry on the session bus"));
                return;
            }
            EdsStore* store = call->store;
            Private* d = store->d.get();
            // Set before the handlers are connected and the calendars opened, because connectAll()
            // and bookOf() use it. From here on isOpen() is true, though no calendar may have
            // connected yet.
            d->registry = registry;
            // One handler does for the four signals because it reads the source's present state
            // rather than relying on which signal came.
            for (const char* signal : {"source-added", "source-changed", "source-enabled", "source-disabled"})
                g_signal_connect(registry, signal, G_CALLBACK(Private::onSourcesChanged), store);
            g_signal_connect(registry, "source-removed", G_CALLBACK(Private::onSourceRemoved), store);
            d->factoryWatch =
                g_bus_watch_name(G_BUS_TYPE_SESSION, calendarFactory, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                 Private::onFactoryAppeared, Private::onFactoryVanished, store, nullptr);
            auto opening = std::make_shared<Private::Opening>();
            opening->pending = 1; // until every connection has started
            // `d` is captured as a bare pointer. That holds because finishOne() is reached from
            // callbacks that have asked live() first.
            opening->done = [d, done = std::move(call->done)](std::optional<QString> error) {
                // Calendars to open and none opened: the service is not there yet, as after a loss.
                d->away = d->tried && d->clients.isEmpty();
                done(error);
            };
            d->connectAll(opening);
            opening->finishOne();
        },
        call);
}

bool EdsStore::isOpen() const {
    // Tells of the registry alone: it stays true while the calendars are still connecting and
    // while the calendar service is away.
    return d->registry != nullptr;
}

bool EdsStore::isAway() const {
    return d->away;
}

int EdsStore::losses() const {
    // The generation as a count. A caller can take it before a call and compare it afterwards to
    // see whether the service was lost in between.
    return d->generation;
}

// Copies of the connected books of one kind. They are sorted by uid because a QHash has no fixed
// order and the list would otherwise change its order between calls.
QList<EdsStore::Book> EdsStore::books(Kind kind) const {
    QList<Book> out;
    for (const auto& c : d->clients) {
        if (c.client && c.book.kind == kind)
            out.append(c.book);
    }
    std::sort(out.begin(), out.end(), [](const Book& a, const Book& b) { return a.uid < b.uid; });
    return out;
}

// No value when the calendar is not connected, which includes the time after a loss until it is
// open again.
std::optional<EdsStore::Book> EdsStore::book(const QString& uid) const {
    const auto it = d->clients.constFind(uid);
    if (it == d->clients.cend() || !it->client)
        return std::nullopt;
    return it->book;
}

QString EdsStore::defaultTaskList() const {
    if (!d->registry)
        return {};
    ESource* source = e_source_registry_ref_default_task_list(d->registry);
    if (!source)
        return {};
    const QString uid = QString::fromUtf8(e_source_get_uid(source));
    g_object_unref(source);
    // The registry's default may be a list that is disabled or not connected; an empty string is
    // given then, so a caller does not get a uid that the other calls cannot serve.
    return d->clients.contains(uid) ? uid : QString();
}

// The user's mail addresses: the main address of each enabled mail identity, followed by its
// aliases. It needs the registry but no open calendar, gives an empty list before the registry has
// come, and may hold an address twice when identities share it.
QStringList EdsStore::identities() const {
    QStringList out;
    if (!d->registry)
        return out;
    GList* sources = e_source_registry_list_enabled(d->registry, E_SOURCE_EXTENSION_MAIL_IDENTITY);
    for (GList* s = sources; s; s = s->next) {
        auto* identity = E_SOURCE_MAIL_IDENTITY(
            e_source_get_extension(E_SOURCE(s->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
        if (const gchar* address = e_source_mail_identity_get_address(identity); address && *address)
            out.append(QString::fromUtf8(address));
        if (GHashTable* aliases = e_source_mail_identity_get_aliases_as_hash_table(identity)) {
            GHashTableIter it;
            gpointer key = nullptr;
            g_hash_table_iter_init(&it, aliases);
            // The aliases' addresses are the keys of the table, so the values are not asked for.
            // The table is a reference of the caller's and is released after the loop.
            while (g_hash_table_iter_next(&it, &key, nullptr))
                out.append(QString::fromUtf8(static_cast<const gchar*>(key)));
            g_hash_table_unref(aliases);
        }
    }
    g_list_free_full(sources, g_object_unref);
    return out;
}

// Reads the items that match a query in libecal's expression language as iCalendar texts. An
// unknown calendar and a failed read both come out as a list without an error; a failure goes to
// the log. objectsForUid() is the call that reports errors to its caller.
void EdsStore::objects(const QString& bookUid, const QString& query, std::function<void(QStringList)> done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done({});
        return;
    }
    using Done = std::function<void(QStringList)>;
    e_cal_client_get_object_list(
        client, query.toUtf8().constData(), d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GSList* list = nullptr;
            GError* error = nullptr;
            e_cal_client_get_object_list_finish(E_CAL_CLIENT(object), result, &list, &error);
            QStringList texts;
            for (GSList* l = list; l; l = l->next) {
                gchar* text = i_cal_component_as_ical_string(I_CAL_COMPONENT(l->data));
                texts.append(QString::fromUtf8(text));
                g_free(text);
            }
            g_slist_free_full(list, g_object_unref);
            if (error && Private::live(call->store))
                qCWarning(Log::calendar) << "calendar not read:" << messageOf(error);
            // Worked out before the error is cleared, as it is needed after the answer.
            const bool lost = Private::isDeliveryError(error);
            g_clear_error(&error);
            if (Private::live(call->store)) {
                call->done(texts);
                // The store is asked for again because `done` may have destroyed it, or may have
                // led to a loss being noted already.
                if (lost && call->store && !call->store->d->away)
                    call->store->d->lost();
            }
        },
        new Call<Done>{this, std::move(done)});
}

// Gives the series and its moved occurrences under one uid, one text for each. An item that does
// not exist is an empty list and not an error, as is an unknown calendar, so a caller can ask
// whether something was written. Other failures come as the message.
void EdsStore::objectsForUid(const QString& bookUid, const QString& uid,
                             std::function<void(std::expected<QStringList, QString>)> done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(QStringList{});
        return;
    }
    using Done = std::function<void(std::expected<QStringList, QString>)>;
    e_cal_client_get_objects_for_uid(
        client, uid.toUtf8().constData(), d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GSList* list = nullptr;
            GError* error = nullptr;
            e_cal_client_get_objects_for_uid_finish(E_CAL_CLIENT(object), result, &list, &error);
            QStringList texts;
            for (GSList* l = list; l; l = l->next) {
                gchar* text = e_cal_component_get_as_string(E_CAL_COMPONENT(l->data));
                texts.append(QString::fromUtf8(text));
                g_free(text);
            }
            g_slist_free_full(list, g_object_unref);
            // Read while the error is still there. It separates "no such item", an answer, from a
            // read that failed.
            const bool gone = g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND);
            const QString message = messageOf(error);
            Private::noteLoss(call->store, error);
            g_clear_error(&error);
            if (!Private::live(call->store))
                return;
            if (!message.isEmpty() && !gone)
                call->done(std::unexpected(message));
            else
                call->done(texts);
        },
        new Call<Done>{this, std::move(done)});
}

// Gives the calendar's definition of a zone as VTIMEZONE text. An empty string covers an unknown
// calendar, a failed call, a zone without a component and an answer under another name.
void EdsStore::timezone(const QString& bookUid, const QString& tzid, std::function<void(QString)> done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done({});
        return;
    }
    // Carries the asked name to the callback, which needs it to compare with the name of the zone
    // that was answered.
    struct Asking {
        QPointer<EdsStore> store;
        std::function<void(QString)> done;
        QByteArray tzid;
    };
    const QByteArray name = tzid.toUtf8();
    e_cal_client_get_timezone(
        client, name.constData(), d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Asking> call(static_cast<Asking*>(data));
            ICalTimezone* zone = nullptr; // the client's own
            GError* error = nullptr;
            QString text;
            const bool found = e_cal_client_get_timezone_finish(E_CAL_CLIENT(object), result, &zone, &error);
            // The calendar factory can answer a name it does not know by rules (a Windows name)
            // with a zone another item brought in earlier; that answer is no definition of it.
            const char* answered = found && zone ? i_cal_timezone_get_tzid(zone) : nullptr;
            if (answered && call->tzid != answered && Private::live(call->store))
                qCInfo(Log::calendar) << "the calendar answered the zone" << call->tzid << "with" << answered;
            // The names have to match byte for byte. A zone answered under any other TZID is
            // logged and left out, so the caller does not take its rules for those of the name it
            // asked about.
            if (answered && call->tzid == answered) {
                if (ICalComponent* component = i_cal_timezone_get_component(zone)) {
                    gchar* s = i_cal_component_as_ical_string(component);
                    text = QString::fromUtf8(s);
                    g_free(s);
                    g_object_unref(component);
                }
            }
            g_clear_error(&error);
            if (Private::live(call->store))
                call->done(text);
        },
        new Asking{this, std::move(done), name});
}

namespace {

// A component the store takes, or nothing when the text does not parse.
ICalComponent* componentOf(const QString& text) {
    return i_cal_component_new_from_string(text.toUtf8().constData());
}

// The translation context is spelled out because this is a free function without a tr() of its
// own.
QString notCalendar() {
    //: Event form: error on Save, the calendar was deleted elsewhere
    return QCoreApplication::translate("brindlet::EdsCalendarSource", "The calendar is gone.");
}

QString notReadable() {
    //: Calendar: error on saving an item the calendar store cannot read
    return QCoreApplication::translate("brindlet::EdsCalendarSource", "The item could not be written.");
}

} // namespace

// Sends the components to the calendar in one call, wrapped in a VCALENDAR with version 2.0 and
// the method PUBLISH. The texts are parsed before anything is sent, so one that does not parse
// means that none is written.
void EdsStore::receive(const QString& bookUid, const QStringList& components, Done done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(notCalendar());
        return;
    }
    ICalComponent* calendar = i_cal_component_new_vcalendar();
    i_cal_component_take_property(calendar, i_cal_property_new_version("2.0"));
    i_cal_component_take_property(calendar, i_cal_property_new_method(I_CAL_METHOD_PUBLISH));
    for (const QString& text : components) {
        ICalComponent* component = componentOf(text);
        if (!component) {
            // The calendar owns the components added so far, so releasing it releases them too.
            g_object_unref(calendar);
            done(notReadable());
            return;
        }
        i_cal_component_take_component(calendar, component);
    }
    e_cal_client_receive_objects(
        client, calendar, E_CAL_OPERATION_FLAG_NONE, d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GError* error = nullptr;
            const bool ok = e_cal_client_receive_objects_finish(E_CAL_CLIENT(object), result, &error);
            const QString message = messageOf(error);
            // Before the error is cleared and before `done`: when the service is gone, the caller
            // finds isAway() true as it gets the message, and can tell a lost call from a refusal.
            Private::noteLoss(call->store, error);
            g_clear_error(&error);
            // Success is the empty optional. A failure is an optional with the message in it, even
            // an empty one, so callers should test has_value() and not the text.
            if (Private::live(call->store))
                call->done(ok ? std::nullopt : std::optional(message));
        },
        new Call<Done>{this, std::move(done)});
    // Drops this function's own reference once the call has started; the calendar is not used here
    // afterwards.
    g_object_unref(calendar);
}

void EdsStore::addTimezone(const QString& bookUid, const QString& vtimezone, Done done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(notCalendar());
        return;
    }
    ICalComponent* component = i_cal_component_new_from_string(vtimezone.toUtf8().constData());
    // No zone is made when the text did not parse, so a bad text and a component the zone refuses
    // share one way out, which releases whatever was made.
    ICalTimezone* zone = component ? i_cal_timezone_new() : nullptr;
    if (!zone || !i_cal_timezone_set_component(zone, component)) {
        if (zone)
            g_object_unref(zone);
        if (component)
            g_object_unref(component);
        done(notReadable());
        return;
    }
    struct Adding {
        QPointer<EdsStore> store;
        Done done;
        ICalTimezone* zone; // held until the call ends
        ICalComponent* component;
        // Runs when the callback's unique_ptr goes, also when the store is gone by then, so the
        // zone and its component are released on each path.
        ~Adding() {
            g_object_unref(zone);
            g_object_unref(component);
        }
    };
    e_cal_client_add_timezone(
        client, zone, d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Adding> call(static_cast<Adding*>(data));
            GError* error = nullptr;
            const bool ok = e_cal_client_add_timezone_finish(E_CAL_CLIENT(object), result, &error);
            const QString message = messageOf(error);
            Private::noteLoss(call->store, error);
            g_clear_error(&error);
            if (Private::live(call->store))
                call->done(ok ? std::nullopt : std::optional(message));
        },
        new Adding{this, std::move(done), zone, component});
}

// Creates one item and answers with the uid the calendar reports for it, which the caller should
// use from then on. A message instead means the calendar is gone, the text did not parse or the
// calendar refused it.
void EdsStore::create(const QString& bookUid, const QString& component,
                      std::function<void(std::expected<QString, QString>)> done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(std::unexpected(notCalendar()));
        return;
    }
    ICalComponent* comp = componentOf(component);
    if (!comp) {
        done(std::unexpected(notReadable()));
        return;
    }
    using Done = std::function<void(std::expected<QString, QString>)>;
    e_cal_client_create_object(
        client, comp, E_CAL_OPERATION_FLAG_NONE, d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            gchar* uid = nullptr;
            GError* error = nullptr;
            const bool ok = e_cal_client_create_object_finish(E_CAL_CLIENT(object), result, &uid, &error);
            const QString message = messageOf(error);
            Private::noteLoss(call->store, error);
            // Copied before g_free(). On failure the pointer may still be null, which gives an
            // empty string that is not passed on.
            const QString created = QString::fromUtf8(uid ? uid : "");
            g_clear_error(&error);
            g_free(uid);
            if (!Private::live(call->store))
                return;
            if (ok)
                call->done(created);
            else
                call->done(std::unexpected(message));
        },
        new Call<Done>{this, std::move(done)});
    g_object_unref(comp);
}

// Replaces one stored item or a part of its series. `reach` says how far the change goes: to this
// occurrence, to this and the later ones, or to the whole series.
void EdsStore::modify(const QString& bookUid, const QString& component, Reach reach, Done done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(notCalendar());
        return;
    }
    ICalComponent* comp = componentOf(component);
    if (!comp) {
        done(notReadable());
        return;
    }
    e_cal_client_modify_object(
        client, comp, modOf(reach), E_CAL_OPERATION_FLAG_NONE, d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GError* error = nullptr;
            const bool ok = e_cal_client_modify_object_finish(E_CAL_CLIENT(object), result, &error);
            const QString message = messageOf(error);
            Private::noteLoss(call->store, error);
            g_clear_error(&error);
            if (Private::live(call->store))
                call->done(ok ? std::nullopt : std::optional(message));
        },
        new Call<Done>{this, std::move(done)});
    g_object_unref(comp);
}

// Writes several components of an item back in one call, in the given order. As in receive(), a
// text that does not parse stops it before anything is sent.
void EdsStore::rewrite(const QString& bookUid, const QStringList& components, Done done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(notCalendar());
        return;
    }
    GSList* list = nullptr;
    for (const QString& text : components) {
        ICalComponent* component = componentOf(text);
        if (!component) {
            g_slist_free_full(list, g_object_unref);
            done(notReadable());
            return;
        }
        // Prepending is cheap on a singly linked list, while appending walks it each time. Texts
        // A, B, C are gathered as C, B, A, and the reverse below restores their order.
        list = g_slist_prepend(list, component);
    }
    list = g_slist_reverse(list);
    // "This" of a component without a recurrence id replaces the series alone; "all" would take
    // its moved occurrences out of the calendar's index.
    e_cal_client_modify_objects(
        client, list, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE, d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GError* error = nullptr;
            const bool ok = e_cal_client_modify_objects_finish(E_CAL_CLIENT(object), result, &error);
            const QString message = messageOf(error);
            Private::noteLoss(call->store, error);
            g_clear_error(&error);
            if (Private::live(call->store))
                call->done(ok ? std::nullopt : std::optional(message));
        },
        new Call<Done>{this, std::move(done)});
    g_slist_free_full(list, g_object_unref);
}

void EdsStore::remove(const QString& bookUid, const QString& uid, const QString& recurrenceId, Reach reach,
                      Done done) {
    ECalClient* client = d->clientOf(bookUid);
    if (!client) {
        done(notCalendar());
        return;
    }
    const QByteArray rid = recurrenceId.toUtf8();
    // An empty recurrence id is passed as null, which names the item as a whole; otherwise `reach`
    // counts from the occurrence the id names.
    e_cal_client_remove_object(
        client, uid.toUtf8().constData(), recurrenceId.isEmpty() ? nullptr : rid.constData(), modOf(reach),
        E_CAL_OPERATION_FLAG_NONE, d->cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call<Done>> call(static_cast<Call<Done>*>(data));
            GError* error = nullptr;
            const bool ok = e_cal_client_remove_object_finish(E_CAL_CLIENT(object), result, &error);
            const QString message = messageOf(error);
            Private::noteLoss(call->store, error);
            g_clear_error(&error);
            if (Private::live(call->store))
                call->done(ok ? std::nullopt : std::optional(message));
        },
        new Call<Done>{this, std::move(done)});
}

// Asks the backends that can do so to fetch from their servers again. It does not wait or report
// to the caller: what comes in shows up through the views as changed().
void EdsStore::refresh() {
    for (const auto& c : d->clients) {
        if (!c.client || !e_client_check_refresh_supported(E_CLIENT(c.client)))
            continue;
        e_client_refresh(
            E_CLIENT(c.client), d->cancellable,
            [](GObject* object, GAsyncResult* result, gpointer) {
                GError* error = nullptr;
                // The callback gets no data and does not touch the store, so it needs no live()
                // test. A call cancelled as the store ends is no failure of the account and is not
                // logged.
                if (!e_client_refresh_finish(E_CLIENT(object), result, &error) &&
                    !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                    qCInfo(Log::calendar) << "account refresh failed:" << messageOf(error);
                g_clear_error(&error);
            },
            nullptr);
    }
}

} // namespace brindlet
