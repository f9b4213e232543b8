/*
 * Reads other applications' copies over an X connection of its own and writes through QClipboard.
 * An event thread takes every event from that connection: owner changes raise the change count,
 * selection and property events go into a queue, and wake messages mark a point in the event
 * stream. formats() and data() send a conversion request and wait in await() for the matching
 * queued event. `mutex` guards what the event thread shares with callers, and `readMutex` lets one
 * read run at a time. write() sends a wake afterwards to learn which change count its own write
 * received.
 */
#include "platform/Pasteboard/X11Pasteboard.h"

#include "core/Log.h"
#include "platform/Pasteboard/PasteboardMime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace brindlet {

namespace {

using Reply = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// Targets of the selection protocol itself, never content.
const QSet<QByteArray>& protocolTargets() {
    static const QSet<QByteArray> targets{
        "TARGETS",          "TIMESTAMP",       "MULTIPLE", "SAVE_TARGETS", "DELETE",
        "INSERT_SELECTION", "INSERT_PROPERTY", "LENGTH",   "ATOM_PAIR",    "INCR"};
    return targets;
}

// The targets that carry plain text, best first; all of them show as "text/plain".
const QList<QByteArray>& textTargets() {
    // data() tries these in this order, so text declared as UTF-8 wins over the forms it has to
    // read as Latin-1.
    static const QList<QByteArray> targets{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING",
                                           "TEXT"};
    return targets;
}

bool isText(const QByteArray& target) {
    return textTargets().contains(target) || target == "COMPOUND_TEXT" ||
           target.startsWith("text/plain;charset=");
}

// Reads the pending replies for the waits below in the order they came.
constexpr int propertyAtoms = 4;
// Some events are awaited by nobody, such as those our own property deletions cause. The cap drops
// the oldest, so that they do not pile up between reads.
constexpr int maxQueuedEvents = 256;

} // namespace

// The connection of our own: one window to receive the selection, the XFixes watch and the event
// thread that files every event either as a change or as a reply for the reading thread.
struct X11Pasteboard::Reader {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    // The first event number the server assigned to XFixes; runEvents() adds the event's offset to
    // it.
    quint8 xfixesEvent = 0;
    // Set in make() before the event thread starts and not changed later, so both threads read
    // them without a lock.
    xcb_atom_t clipboard = 0, targets = 0, incr = 0, wake = 0;
    xcb_atom_t properties[propertyAtoms] = {};
    int nextProperty = 0;
    std::thread events;
    X11Pasteboard* owner = nullptr;

    // Guards the fields down to `stopping`. It is not held during a server round trip or while
    // changed() is emitted.
    mutable std::mutex mutex;
    // Shared by waits for replies and waits for wakes, hence notify_all() and a fresh test after
    // each return.
    std::condition_variable arrived;
    qint64 changeCount = 0;
    std::deque<std::pair<qint64, xcb_window_t>> recentOwners; // change count, new owner
    std::deque<Reply> replies;
    // Once wakesSeen reaches a wake's serial, all events the server sent before that wake have
    // been filed.
    quint32 wakesSeen = 0;
    quint32 wakesSent = 0;
    bool stopping = false;

    // Also protects nextProperty, `names` and `offered`.
    std::mutex readMutex; // one read at a time
    // An atom keeps its name as long as the X server runs, so entries need no expiry.
    QHash<xcb_atom_t, QByteArray> names;
    QHash<QByteArray, xcb_atom_t> offered; // target name to atom, from the last formats()

    // The event thread blocks inside xcb and cannot notice a flag, so `stopping` is set first and
    // a wake then makes it look. The connection closes only after the join, because the thread
    // uses it until then. When make() gave up early there is no thread, and only the connection is
    // closed.
    ~Reader() {
        if (events.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            sendWake();
            events.join();
        }
        if (connection)
            xcb_disconnect(connection);
    }

    // A round trip to the server, which creates the atom if the name is new. Answers 0 when no
    // reply comes.
    xcb_atom_t atom(const QByteArray& name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    QByteArray name(xcb_atom_t atom) {
        if (const auto found = names.constFind(atom); found != names.constEnd())
            return *found;
        xcb_get_atom_name_reply_t* reply =
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
        // Stays empty when the server sends no name; formats() then skips that target.
        QByteArray name;
        if (reply)
            name = QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
        names.insert(atom, name);
        return name;
    }

    // A client message to our own window: the event thread files it after everything the server
    // sent before it.
    quint32 sendWake() {
        quint32 serial = 0;
        {
            std::lock_guard lock(mutex);
            // The first serial is 1, so the initial wakesSeen of 0 does not satisfy a wait.
            serial = ++wakesSent;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = wake;
        message.data.data32[0] = serial;
        // With an empty event mask the server delivers to the client that created the window,
        // which is this connection.
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        return serial;
    }

    void runEvents() {
        // Null means that the connection broke, which leads to the warning below; an ordinary stop
        // returns from inside the loop and logs nothing.
        while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
            Reply event(raw, &std::free);
            // The top bit marks events sent by a client, as selection answers and our wakes are. A
            // selection notice, type 31, then arrives as 159, and 159 & 0x7f is 31 again.
            const quint8 type = event->response_type & 0x7f;
            if (type == xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event.get());
                if (notify->selection != clipboard)
                    continue;
                {
                    std::lock_guard lock(mutex);
                    ++changeCount;
                    // An owner that vanished is filed as XCB_NONE, the same value write() finds
                    // when the clipboard has no owner.
                    recentOwners.emplace_back(
                        changeCount, notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                                         ? notify->owner
                                         : XCB_NONE);
                    if (recentOwners.size() > 16)
                        recentOwners.pop_front();
                }
                arrived.notify_all();
                // Runs on the event thread with the lock released, so a directly connected slot
                // can call changeCount().
                emit owner->changed();
            } else if (type == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
                if (message->type != wake)
                    continue;
                bool stop = false;
                {
                    std::lock_guard lock(mutex);
                    // Serials are drawn under the lock but sent outside it, so two wakes may
                    // arrive swapped; the maximum keeps the value from going back.
                    wakesSeen = std::max(wakesSeen, message->data.data32[0]);
                    stop = stopping;
                }
                arrived.notify_all();
                if (stop)
                    return;
            } else if (type == XCB_SELECTION_NOTIFY || type == XCB_PROPERTY_NOTIFY) {
                {
                    std::lock_guard lock(mutex);
                    replies.push_back(std::move(event));
                    if (replies.size() > maxQueuedEvents)
                        replies.pop_front();
                }
                arrived.notify_all();
            }
        }
        qCWarning(Log::clipboard)
            << "The clipboard's X connection closed: other applications' copies are no longer seen";
    }

    // The first queued event that `matches`, waiting for it until the deadline.
    template <typename Matches> Reply await(QDeadlineTimer deadline, Matches matches) {
        std::unique_lock lock(mutex);
        for (;;) {
            // Events that do not match stay queued, in their order, for a later wait.
            for (auto it = replies.begin(); it != replies.end(); ++it) {
                if (matches(it->get())) {
                    Reply found = std::move(*it);
                    replies.erase(it);
                    return found;
                }
            }
            // Lets even a wait without a deadline end when the reader shuts down.
            if (stopping)
                return Reply(nullptr, &std::free);
            if (deadline.isForever())
                arrived.wait(lock);
            else if (arrived.wait_until(lock, deadline.deadline<std::chrono::steady_clock>()) ==
                         std::cv_status::timeout &&
                     deadline.hasExpired())
                return Reply(nullptr, &std::free);
        }
    }

    // Selection notices go whatever their property is, and `property` counts only for property
    // events. This clears what earlier reads left unclaimed.
    void dropQueued(quint8 type, xcb_atom_t property) {
        std::lock_guard lock(mutex);
        std::erase_if(replies, [&](const Reply& event) {
            if ((event->response_type & 0x7f) != type)
                return false;
            if (type == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<xcb_property_notify_event_t*>(event.get())->atom == property;
            return true;
        });
    }

    struct Property {
        xcb_atom_t type = 0;
        QByteArray bytes;
        bool tooLarge = false;
    };

    // Fetches a property and asks the server to delete it in the same request. Lengths are
    // requested in 4-byte words: a limit of 10 asks for 10 / 4 + 1 = 3 words, 12 bytes. A value of
    // 20 bytes then comes back as 12 with 8 left over, and 20 > 10 makes it too large. Data of
    // exactly the limit passes.
    std::optional<Property> take(xcb_atom_t property, qint64 maxBytes) {
        // Anything past the limit is not fetched; the reply still tells its size.
        const quint32 words =
            maxBytes >= 0 ? quint32(std::min<qint64>(maxBytes / 4 + 1, 0x3fffffff)) : 0x3fffffff;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr);
        if (!reply)
            return std::nullopt;
        Property result;
        result.type = reply->type;
        const int length = xcb_get_property_value_length(reply);
        result.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
        result.tooLarge = maxBytes >= 0 && qint64(length) + reply->bytes_after > maxBytes;
        // The server deletes by itself only when the whole value was fetched, so a partly read one
        // is removed here.
        if (reply->bytes_after)
            xcb_delete_property(connection, window, property);
        std::free(reply);
        return result;
    }

    // Asks the clipboard's owner to store the data in a property of our window, waits for its
    // notice and takes the property, or goes on to incremental() when the owner announces pieces.
    // The deadline covers all of it. The caller must hold readMutex.
    std::expected<QByteArray, PasteboardError> convert(xcb_atom_t target, QDeadlineTimer deadline,
                                                       qint64 maxBytes) {
        // A fresh property per request, so that a late answer to an earlier one is told apart.
        const xcb_atom_t property = properties[nextProperty];
        nextProperty = (nextProperty + 1) % propertyAtoms;
        // A notice left from an earlier request for the same target would otherwise satisfy the
        // wait below.
        dropQueued(XCB_SELECTION_NOTIFY, 0);
        // Removes what an abandoned transfer may have left under this name.
        xcb_delete_property(connection, window, property);
        xcb_convert_selection(connection, window, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_flush(connection);
        const Reply notified = await(deadline, [&](xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            return notify->requestor == window && notify->selection == clipboard && notify->target == target;
        });
        if (!notified)
            return std::unexpected(PasteboardError::timedOut);
        // An owner refuses a conversion by answering with no property.
        if (reinterpret_cast<xcb_selection_notify_event_t*>(notified.get())->property != property)
            return std::unexpected(PasteboardError::unavailable);
        // Must come before take(). The queued event announces the value that is about to be read,
        // and incremental() would mistake it for the first piece. Since take() deletes the
        // property and so tells the owner to begin, dropping events after it could lose a real
        // piece.
        dropQueued(XCB_PROPERTY_NOTIFY, property);
        const std::optional<Property> first = take(property, maxBytes);
        if (!first)
            return std::unexpected(PasteboardError::unavailable);
        // Tested before the size, because an INCR value only announces a transfer and its length
        // is not that of the data.
        if (first->type != incr) {
            if (first->tooLarge)
                return std::unexpected(PasteboardError::tooLarge);
            return first->bytes;
        }
        return incremental(property, deadline, maxBytes);
    }

    // The owner sends the data in pieces, each after we deleted the one before; an empty piece ends it.
    std::expected<QByteArray, PasteboardError> incremental(xcb_atom_t property, QDeadlineTimer deadline,
                                                           qint64 maxBytes) {
        QByteArray data;
        for (;;) {
            // Our own deletions raise property events too, so only those with a new value count as
            // a piece.
            const Reply notified = await(deadline, [&](xcb_generic_event_t* event) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                return notify->window == window && notify->atom == property &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!notified)
                return std::unexpected(PasteboardError::timedOut);
            // Read without a limit, because only a complete read makes the server delete the
            // piece, and that deletion asks the owner for the next one.
            const std::optional<Property> piece = take(property, -1);
            if (!piece)
                return std::unexpected(PasteboardError::unavailable);
            if (piece->bytes.isEmpty())
                return data;
            data += piece->bytes;
            // The sum is tested after each piece: with a limit of 100 and pieces of 60 bytes, the
            // second brings 120 and ends the transfer. At most one piece is held beyond the limit.
            if (maxBytes >= 0 && data.size() > maxBytes) {
                // Stop listening; the owner gives up on its own.
                xcb_delete_property(connection, window, property);
                xcb_flush(connection);
                return std::unexpected(PasteboardError::tooLarge);
            }
        }
    }
};

// Sets up everything that needs no event thread and answers null when a part is missing. On those
// early returns ~Reader closes the connection.
std::unique_ptr<X11Pasteboard> X11Pasteboard::make() {
    auto reader = std::make_unique<Reader>();
    int screenNumber = 0;
    reader->connection = xcb_connect(nullptr, &screenNumber);
    if (!reader->connection || xcb_connection_has_error(reader->connection))
        return nullptr;
    xcb_connection_t* c = reader->connection;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!extension || !extension->present) {
        qCWarning(Log::clipboard) << "The X server has no XFixes: other applications' copies are not seen";
        return nullptr;
    }
    reader->xfixesEvent = extension->first_event;
    // XFixes expects a client to state its version before any other request. The reply is not
    // used, only freed.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks to the display's default screen, whose root window becomes the parent.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return nullptr;
    reader->window = xcb_generate_id(c);
    // Without this mask no property events would arrive, and a transfer in pieces would wait until
    // its deadline.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window that is never mapped: it exists to receive events and properties.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, reader->window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    reader->clipboard = reader->atom("CLIPBOARD");
    reader->targets = reader->atom("TARGETS");
    reader->incr = reader->atom("INCR");
    reader->wake = reader->atom("_BRINDLET_CLIPBOARD_WAKE");
    for (int i = 0; i < propertyAtoms; ++i)
        reader->properties[i] = reader->atom("_BRINDLET_CLIPBOARD_" + QByteArray::number(i));
    // The last two events report an owner that went away without a successor, so that an emptied
    // clipboard counts as a change too.
    xcb_xfixes_select_selection_input(c, reader->window, reader->clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    // The requests above do not report a broken connection themselves, so it is tested once here,
    // before the thread starts.
    if (xcb_connection_has_error(c))
        return nullptr;
    return std::unique_ptr<X11Pasteboard>(new X11Pasteboard(std::move(reader)));
}

X11Pasteboard::X11Pasteboard(std::unique_ptr<Reader> reader) : m_reader(std::move(reader)) {
    // Set before the thread starts, because runEvents() emits through it.
    m_reader->owner = this;
    m_reader->events = std::thread([reader = m_reader.get()] { reader->runEvents(); });
}

// Defined here, where Reader is a complete type; destroying m_reader stops and joins the event
// thread.
X11Pasteboard::~X11Pasteboard() = default;

qint64 X11Pasteboard::changeCount() const {
    std::lock_guard lock(m_reader->mutex);
    return m_reader->changeCount;
}

std::expected<QStringList, PasteboardError> X11Pasteboard::formats(QDeadlineTimer deadline) {
    Reader& reader = *m_reader;
    std::lock_guard lock(reader.readMutex);
    // Cleared first, so that a failed look does not leave data() with atoms from older contents.
    reader.offered.clear();
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        reader.connection, xcb_get_selection_owner(reader.connection, reader.clipboard), nullptr);
    // No owner means an empty clipboard, which is an answer and not an error; a conversion request
    // would only be refused.
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    if (!owned)
        return QStringList();
    // Room for 65536 / 4 = 16384 targets.
    const auto answer = reader.convert(reader.targets, deadline, 64 * 1024);
    if (!answer)
        return std::unexpected(answer.error());
    QStringList formats;
    bool text = false;
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(answer->constData());
    // The division drops an incomplete atom at the end: 10 bytes give two atoms.
    for (qsizetype i = 0; i < answer->size() / qsizetype(sizeof(xcb_atom_t)); ++i) {
        const QByteArray name = reader.name(atoms[i]);
        if (name.isEmpty() || protocolTargets().contains(name))
            continue;
        // Text targets are stored under their own names as well, since data() looks each of them
        // up here.
        reader.offered.insert(name, atoms[i]);
        // The first text target fixes the place of "text/plain" in the list: UTF8_STRING,
        // image/png, STRING become text/plain, image/png.
        if (isText(name)) {
            if (!text)
                formats << QStringLiteral("text/plain");
            text = true;
            continue;
        }
        const QString format = QString::fromUtf8(name);
        if (!formats.contains(format))
            formats << format;
    }
    return formats;
}

std::expected<QByteArray, PasteboardError> X11Pasteboard::data(const QString& format, QDeadlineTimer deadline,
                                                               qint64 maxBytes) {
    Reader& reader = *m_reader;
    std::lock_guard lock(reader.readMutex);
    if (format == QLatin1String("text/plain")) {
        for (const QByteArray& target : textTargets()) {
            const xcb_atom_t atom = reader.offered.value(target);
            if (!atom)
                continue;
            auto text = reader.convert(atom, deadline, maxBytes);
            // Only a refusal moves on to the next target. A timeout or too much data is returned
            // at once.
            if (!text && text.error() == PasteboardError::unavailable)
                continue;
            // STRING and TEXT are read as Latin-1, so the single byte E9 becomes C3 A9 in UTF-8.
            // The size limit was applied before this, to the bytes as sent.
            if (text && (target == "STRING" || target == "TEXT"))
                return QString::fromLatin1(*text).toUtf8();
            return text;
        }
        return std::unexpected(PasteboardError::unavailable);
    }
    const QByteArray name = format.toUtf8();
    // A format that the last formats() did not list is still asked for, and the owner decides
    // whether it can deliver.
    xcb_atom_t atom = reader.offered.value(name);
    if (!atom)
        atom = reader.atom(name);
    if (!atom)
        return std::unexpected(PasteboardError::unavailable);
    return reader.convert(atom, deadline, maxBytes);
}

qint64 X11Pasteboard::write(const Contents& contents) {
    Q_ASSERT(QThread::currentThread() == qGuiApp->thread());
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!clipboard || !x11)
        return -1;
    Reader& reader = *m_reader;
    // Changes up to this count came before our write and cannot be its own.
    qint64 before = 0;
    {
        std::lock_guard lock(reader.mutex);
        before = reader.changeCount;
    }
    if (contents.isEmpty())
        clipboard->clear(QClipboard::Clipboard);
    else
        clipboard->setMimeData(mimeDataOf(contents), QClipboard::Clipboard);

    // Qt's connection has set the owner by now; our connection hears of it before the wake.
    xcb_connection_t* qt = x11->connection();
    // The server handles one connection's requests in order, so this answer comes after Qt's
    // change of owner took effect. Without a reply the owner counts as XCB_NONE.
    xcb_get_selection_owner_reply_t* ownerReply =
        xcb_get_selection_owner_reply(qt, xcb_get_selection_owner(qt, reader.clipboard), nullptr);
    const xcb_window_t newOwner = ownerReply ? ownerReply->owner : XCB_NONE;
    std::free(ownerReply);
    const quint32 wake = reader.sendWake();
    std::unique_lock lock(reader.mutex);
    // The wait is bounded, so that a stalled connection cannot block the main thread for good;
    // after a timeout the search uses what has been filed so far.
    reader.arrived.wait_for(lock, std::chrono::seconds(1), [&] { return reader.wakesSeen >= wake; });
    // Searched from the newest back, because another application may have copied since. With
    // `before` at 7 and the entries (8, our owner) and (9, another), the answer is 8. If no newer
    // entry has our owner, the write cannot be told from others and gives -1.
    for (auto it = reader.recentOwners.rbegin(); it != reader.recentOwners.rend(); ++it) {
        if (it->first <= before)
            break;
        if (it->second == newOwner)
            return it->first;
    }
    return -1;
}

} // namespace brindlet
