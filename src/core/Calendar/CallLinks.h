#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

// Finds online-meeting links in event texts and names their service. Pure, no network.
namespace CallLinks {

enum class Service {
    zoom,
    meet,
    teams,
    webex,
    whereby,
    facetime,
    gotoMeeting,
    bluejeans,
    jitsi,
    skype,
    slack,
    around,
    chime,
    discord
};

QList<Service> allServices();
QString rawValue(Service service);
std::optional<Service> serviceFromRaw(const QString& raw);
// Brand names, never translated.
QString title(Service service);

struct Link {
    QUrl url; // after unwrapping redirects: the one to open
    Service service = Service::zoom;

    friend bool operator==(const Link&, const Link&) = default;
};

// The first meeting link in the texts, searched in order; absent texts are skipped.
std::optional<Link> find(const QList<std::optional<QString>>& texts);
// The URLs in one text, in text order.
QList<QUrl> candidates(const QString& text);
// The URL behind known redirect wrappers (at most four peeled), or the URL itself.
QUrl unwrap(const QUrl& url, int depth = 0);
std::optional<Link> classify(const QUrl& url);

} // namespace CallLinks

} // namespace brindlet
