// libecal first: its headers use names (signals) that Qt defines as macros; this file is built
// with QT_NO_KEYWORDS and without the precompiled headers.
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "SecondClient.h"

#include <algorithm>
#include <functional>

namespace brindlet::test {

// Holds the libecal pointer out of the header, so a test that includes SecondClient.h needs no
// GLib headers beside Qt's macros. The client stays null when the constructor fails, and the calls
// on one calendar check it first.
struct SecondClient::Private {
    ECalClient* client = nullptr;
    QString error;

    // Takes over the error and frees it. A null error leaves the earlier message standing, so
    // error() tells of the latest failure, not of the latest call. Only this copy of the pointer
    // is cleared: the caller must not use its own again.
    void take(GError* e) {
        if (e)
            error = QString::fromUtf8(e->message);
        g_clear_error(&e);
    }
};

SecondClient::SecondClient(const QString& calendarUid) : d(std::make_unique<Private>()) {
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry) {
        d->take(error);
        return;
    }
    // Gives a reference of our own or null. A missing source sets no GError, so the message is
    // made here.
    ESource* source = e_source_registry_ref_source(registry, calendarUid.toUtf8().constData());
    if (!source) {
        d->error = QStringLiteral("no calendar ") + calendarUid;
    } else {
        // Blocks, with up to 30 seconds for the backend to come online. On failure the client is
        // null and the error goes to take().
        EClient* client =
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, nullptr, &error);
        d->client = client ? E_CAL_CLIENT(client) : nullptr;
        d->take(error);
        g_object_unref(source);
    }
    g_object_unref(registry);
}

SecondClient::~SecondClient() {
    if (d->client)
        g_object_unref(d->client);
}

QString SecondClient::error() const {
    // Without a client the text is never empty, so a test can take an empty error() as proof of a
    // connection.
    return d->client ? d->error : (d->error.isEmpty() ? QStringLiteral("not connected") : d->error);
}

bool SecondClient::import(const QString& vcalendar) {
    if (!d->client)
        return false;
    // iCalendar lines end in CRLF, while the fixtures use bare newlines. Going through "\n" first
    // keeps text that already has CRLF from ending in "\r\r\n".
    QString text = vcalendar;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    ICalComponent* calendar = i_cal_component_new_from_string(text.toUtf8().constData());
    if (!calendar) {
        d->error = QStringLiteral("the fixture does not parse");
        return false;
    }
    GError* error = nullptr;
    const bool ok =
        e_cal_client_receive_objects_sync(d->client, calendar, E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    d->take(error);
    g_object_unref(calendar);
    return ok;
}

// An empty list means no client, an unknown UID or a failed call; the last two leave their message
// in error(). A series comes back as one component and each moved occurrence as another.
QStringList SecondClient::raw(const QString& uid) {
    QStringList out;
    if (!d->client)
        return out;
    GSList* list = nullptr;
    GError* error = nullptr;
    e_cal_client_get_objects_for_uid_sync(d->client, uid.toUtf8().constData(), &list, nullptr, &error);
    d->take(error);
    for (GSList* l = list; l; l = l->next) {
        gchar* text = e_cal_component_get_as_string(E_CAL_COMPONENT(l->data));
        out.append(QString::fromUtf8(text));
        g_free(text);
    }
    g_slist_free_full(list, g_object_unref);
    // The series first, then its moved occurrences by their ids.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        // The newline before the name matches it only at the start of a line, not inside a
        // description. If just one of the two has it, that one sorts last; otherwise their texts
        // decide.
        const bool ai = a.contains(QStringLiteral("\nRECURRENCE-ID"));
        const bool bi = b.contains(QStringLiteral("\nRECURRENCE-ID"));
        return ai != bi ? !ai : a < b;
    });
    return out;
}

bool SecondClient::remove(const QString& uid) {
    if (!d->client)
        return false;
    GError* error = nullptr;
    // With no recurrence id and E_CAL_OBJ_MOD_ALL the whole series goes, its moved occurrences
    // too.
    const bool ok =
        e_cal_client_remove_object_sync(d->client, uid.toUtf8().constData(), nullptr, E_CAL_OBJ_MOD_ALL,
                                        E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    d->take(error);
    return ok;
}

namespace {

// The registry's source of the uid, handed to `change`; false when there is none or it fails.
bool withSource(const QString& uid, const std::function<bool(ESourceRegistry*, ESource*)>& change) {
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
    if (!registry)
        return false;
    ESource* source = e_source_registry_ref_source(registry, uid.toUtf8().constData());
    // The null check comes first, so `change` gets a source that exists. Both references are
    // dropped after it returns, so it must not keep either pointer.
    const bool ok = source && change(registry, source);
    if (source)
        g_object_unref(source);
    g_object_unref(registry);
    return ok;
}

} // namespace

QString SecondClient::addCalendar(const QString& name) {
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
    if (!registry)
        return {};
    ESource* source = e_source_new(nullptr, nullptr, nullptr);
    e_source_set_display_name(source, name.toUtf8().constData());
    e_source_set_parent(source, "local-stub");
    auto* calendar = E_SOURCE_BACKEND(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
    e_source_backend_set_backend_name(calendar, "local");
    const bool ok = e_source_registry_commit_source_sync(registry, source, nullptr, nullptr);
    // The source was made without a UID, so it has a generated one, which callers need to find the
    // calendar again.
    const QString uid = ok ? QString::fromUtf8(e_source_get_uid(source)) : QString();
    g_object_unref(source);
    g_object_unref(registry);
    return uid;
}

bool SecondClient::renameCalendar(const QString& uid, const QString& name) {
    return withSource(uid, [&](ESourceRegistry*, ESource* source) {
        e_source_set_display_name(source, name.toUtf8().constData());
        return bool(e_source_write_sync(source, nullptr, nullptr));
    });
}

bool SecondClient::removeCalendar(const QString& uid) {
    return withSource(uid, [](ESourceRegistry*, ESource* source) {
        return bool(e_source_remove_sync(source, nullptr, nullptr));
    });
}

namespace {

struct Gathering {
    QString uid;
    ICalTimezone* zone = nullptr;
    QList<SecondClient::Instance> out;
};

// A time with a zone of its own, UTC included, is converted by it; only a floating time takes the
// fallback.
qint64 secondsOf(ICalTime* t, ICalTimezone* fallback) {
    ICalTimezone* zone = i_cal_time_get_timezone(t);
    return qint64(i_cal_time_as_timet_with_zone(t, zone ? zone : fallback));
}

} // namespace

QList<SecondClient::Instance> SecondClient::instances(const QString& uid, const QDateTime& from,
                                                      const QDateTime& to, const QByteArray& zone) {
    if (!d->client)
        return {};
    Gathering gathering{uid, i_cal_timezone_get_builtin_timezone(zone.constData()), {}};
    // The client expands floating times in its default zone, and secondsOf() falls back to the
    // same one. Both must agree, or a floating series would be selected in one zone and reported
    // in another.
    e_cal_client_set_default_timezone(d->client, gathering.zone);
    e_cal_client_generate_instances_sync(
        d->client, time_t(from.toSecsSinceEpoch()), time_t(to.toSecsSinceEpoch()), nullptr,
        [](ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
           GError**) -> gboolean {
            auto* g = static_cast<Gathering*>(data);
            const QString uid = QString::fromUtf8(i_cal_component_get_uid(component));
            if (g->uid.isEmpty() || uid == g->uid)
                g->out.append(Instance{QString::fromUtf8(i_cal_component_get_summary(component)),
                                       secondsOf(start, g->zone), secondsOf(end, g->zone), uid});
            // TRUE asks for the next occurrence; FALSE would end the expansion early.
            return TRUE;
        },
        &gathering);
    std::sort(gathering.out.begin(), gathering.out.end(),
              [](const Instance& a, const Instance& b) { return a.start < b.start; });
    return gathering.out;
}

} // namespace brindlet::test
