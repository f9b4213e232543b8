/*
 * Turns one release into the indented lines of a feed item. Text goes through Appcast::escaped, in
 * element() or in the enclosure's attributes, while release notes go through Appcast::description
 * instead. An optional field that is not set adds no line.
 */
#include "core/Release/AppcastItem.h"

#include "core/Release/Appcast.h"

#include <QStringList>

namespace brindlet {
namespace {

// Escapes the value but not the name, so the name must already be valid XML.
QString element(const QString& indent, const QString& name, const QString& value) {
    return indent + u'<' + name + u'>' + Appcast::escaped(value) + QStringLiteral("</") + name + u'>';
}

} // namespace

QString AppcastItem::xml() const {
    const QString six(6, u' ');
    QStringList lines;
    lines << QStringLiteral("    <item>");
    lines << element(six, QStringLiteral("title"), title);
    lines << element(six, QStringLiteral("pubDate"), pubDate);
    lines << element(six, Appcast::name("version"), version);
    lines << element(six, Appcast::name("shortVersionString"), shortVersion);
    // This and the optionals below test for presence, not for text: a field set to an empty string
    // still writes its element.
    if (minimumSystemVersion)
        lines << element(six, Appcast::name("minimumSystemVersion"), *minimumSystemVersion);
    if (channel)
        lines << element(six, Appcast::name("channel"), *channel);
    if (link)
        lines << element(six, QStringLiteral("link"), *link);
    if (informationalBelow) {
        const QString informational = Appcast::name("informationalUpdate");
        lines << six + u'<' + informational + u'>';
        lines << element(QString(8, u' '), Appcast::name("belowVersion"), *informationalBelow);
        lines << six + QStringLiteral("</") + informational + u'>';
    }
    if (releaseNotes)
        lines << six + Appcast::description(*releaseNotes);
    // The values sit in double quotes, so a bare quote in the URL or signature would end the
    // attribute early; escaped() turns it into an entity.
    lines << six + QStringLiteral("<enclosure url=\"") + Appcast::escaped(url) +
                 QStringLiteral("\" length=\"") + QString::number(length) +
                 QStringLiteral("\" type=\"application/octet-stream\" ") + Appcast::name("edSignature") +
                 QStringLiteral("=\"") + Appcast::escaped(edSignature) + QStringLiteral("\"/>");
    lines << QStringLiteral("    </item>");
    return lines.join(u'\n');
}

} // namespace brindlet
