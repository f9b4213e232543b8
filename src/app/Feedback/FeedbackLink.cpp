#include "app/Feedback/FeedbackLink.h"

#include "core/BuildInfo.h"

#include <QUrlQuery>

namespace brindlet {

QUrl FeedbackLink::base() {
    return QUrl(QStringLiteral("https://brindlet.app/feedback"));
}

std::optional<QUrl> FeedbackLink::url(const BuildInfo& build, const QString& machine,
                                      const QStringList& reports) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), build.version);
    query.addQueryItem(QStringLiteral("build"), build.build);
    query.addQueryItem(QStringLiteral("machine"), machine);
    if (!reports.isEmpty())
        query.addQueryItem(QStringLiteral("reports"), reports.join(QLatin1Char('\n')));
    QUrl address = base();
    address.setQuery(query);
    if (address.toEncoded().size() > maximumLength)
        return std::nullopt;
    return address;
}

} // namespace brindlet
