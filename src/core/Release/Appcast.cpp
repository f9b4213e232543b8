/*
 * Reads an update feed into items, compares build versions, checks signatures and edits the feed.
 * Reading uses an XML parser: items() collects an item's elements and enclosure attributes in a
 * flat map, which itemFrom() turns into an AppcastItem. Editing works on the text instead, which
 * leaves everything outside the touched range character for character: adding() inserts a block,
 * while publishing() and replacingNotes() put a changed block back where itemRange() found it. The
 * edits return a new feed or a problem.
 */
#include "core/Release/Appcast.h"

#include "core/Release/Ed25519.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <limits>

namespace brindlet {
namespace {

// A signed base-10 whole number and nothing else; nothing when it does not fit in 64 bits.
std::optional<qint64> wholeNumber(QStringView text) {
    qsizetype start = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (text.size() == start)
        return std::nullopt;
    // The digits are checked by hand because toLongLong() also accepts spaces around the number.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Turns "1.10.2" into 1, 10, 2. Empty parts vanish, so "1..2" reads as 1, 2, and a part that is no
// 64-bit number counts as 0: "1.b3" gives 1, 0.
QList<qint64> versionParts(QStringView text) {
    QList<qint64> parts;
    for (QStringView part : text.split(u'.', Qt::SkipEmptyParts))
        parts.append(wholeNumber(part).value_or(0));
    return parts;
}

std::optional<QByteArray> strictBase64(const QString& text) {
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 would turn characters outside Latin-1 into "?", which is outside the alphabet anyway.
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

AppcastProblem unreadable(const QString& reason) {
    return {AppcastProblem::Kind::unreadable, reason};
}

// Keeps a missing key apart from an empty value: an empty element counts as present, so value_or()
// in itemFrom() does not fall back for it.
std::optional<QString> member(const QHash<QString, QString>& map, const QString& key) {
    const auto found = map.constFind(key);
    return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
}

// Expects the keys items() writes: qualified element names, and attributes behind "enclosure.".
// The two versions come from their elements, and from the enclosure's attributes only when the
// element is missing; a missing or malformed length becomes 0.
AppcastItem itemFrom(const QHash<QString, QString>& map) {
    const QString enclosure = QStringLiteral("enclosure.");
    AppcastItem item;
    item.title = map.value(QStringLiteral("title"));
    item.version =
        member(map, Appcast::name("version")).value_or(map.value(enclosure + Appcast::name("version")));
    item.shortVersion = member(map, Appcast::name("shortVersionString"))
                            .value_or(map.value(enclosure + Appcast::name("shortVersionString")));
    item.pubDate = map.value(QStringLiteral("pubDate"));
    item.minimumSystemVersion = member(map, Appcast::name("minimumSystemVersion"));
    item.channel = member(map, Appcast::name("channel"));
    item.url = map.value(enclosure + QStringLiteral("url"));
    item.length = wholeNumber(map.value(enclosure + QStringLiteral("length"))).value_or(0);
    item.edSignature = map.value(enclosure + Appcast::name("edSignature"));
    item.releaseNotes = member(map, QStringLiteral("description"));
    item.link = member(map, QStringLiteral("link"));
    item.informationalBelow = member(map, Appcast::name("belowVersion"));
    return item;
}

// The first item block, from "<item>" through "</item>", that names the build.
std::optional<std::pair<qsizetype, qsizetype>> itemRange(const QString& version, const QString& feed) {
    const QString open = QStringLiteral("<item>");
    const QString close = QStringLiteral("</item>");
    // The search runs over raw text, so the version is escaped as XML text needs it. The closing
    // tag or quote belongs to the pattern, which keeps build 12 from matching 123.
    const QString escaped = Appcast::escaped(version);
    const QString versionElement = u'<' + Appcast::name("version") + u'>' + escaped + QStringLiteral("</") +
                                   Appcast::name("version") + u'>';
    const QString versionAttribute = Appcast::name("version") + QStringLiteral("=\"") + escaped + u'"';
    qsizetype from = 0;
    while (true) {
        const qsizetype start = feed.indexOf(open, from);
        if (start < 0)
            return std::nullopt;
        const qsizetype end = feed.indexOf(close, start + open.size());
        if (end < 0)
            return std::nullopt;
        const qsizetype length = end + close.size() - start;
        const QStringView block = QStringView(feed).mid(start, length);
        if (block.contains(versionElement) || block.contains(versionAttribute))
            return std::pair{start, length};
        from = end + close.size();
    }
}

// Finds the start of the line holding `at`, so that inserted text goes before its indentation; 0
// on the first line.
qsizetype lineStart(const QString& text, qsizetype at) {
    const qsizetype lineFeed = text.lastIndexOf(u'\n', at);
    return lineFeed < 0 ? 0 : lineFeed + 1;
}

} // namespace

bool Appcast::isNewer(QStringView candidate, QStringView reference) {
    const QList<qint64> ours = versionParts(candidate);
    const QList<qint64> theirs = versionParts(reference);
    // The shorter version is padded with zeros, so 1.2 equals 1.2.0 and neither is newer. Parts
    // compare as numbers from the left: 1.10 is newer than 1.9.
    for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        const qint64 a = ours.value(i, 0);
        const qint64 b = theirs.value(i, 0);
        if (a != b)
            return a > b;
    }
    return false;
}

bool Appcast::signatureIsValid(const QString& signature, QByteArrayView bytes, const QString& publicKey) {
    const auto key = strictBase64(publicKey);
    const auto decoded = key ? strictBase64(signature) : std::nullopt;
    return decoded && Ed25519::verify(*decoded, bytes, *key);
}

QString Appcast::name(const char* local) {
    return QString::fromLatin1(namespacePrefix) + u':' + QString::fromLatin1(local);
}

QString Appcast::escaped(const QString& text) {
    QString result = text;
    // The ampersand goes first: replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    result.replace(u'&', QStringLiteral("&amp;"));
    result.replace(u'<', QStringLiteral("&lt;"));
    result.replace(u'>', QStringLiteral("&gt;"));
    result.replace(u'"', QStringLiteral("&quot;"));
    return result;
}

QString Appcast::description(const QString& notes) {
    QString body = notes;
    // A "]]>" would end the CDATA section in the middle of the notes and leave the rest as markup.
    body.replace(QStringLiteral("]]>"), QStringLiteral("]]&gt;"));
    return QStringLiteral("<description><![CDATA[") + body + QStringLiteral("]]></description>");
}

// Holds no item, but has "</channel>" on a line of its own, above which adding() puts the first
// one.
QString Appcast::empty(const QString& title) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") +
           QStringLiteral("<rss version=\"2.0\" xmlns:") + QString::fromLatin1(namespacePrefix) +
           QStringLiteral("=\"") + QString::fromLatin1(namespaceURI) +
           QStringLiteral("\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n") +
           QStringLiteral("  <channel>\n") + QStringLiteral("    <title>") + escaped(title) +
           QStringLiteral("</title>\n") + QStringLiteral("    <link>") + QString::fromLatin1(feedURL) +
           QStringLiteral("</link>\n") + QStringLiteral("    <language>en</language>\n") +
           QStringLiteral("  </channel>\n") + QStringLiteral("</rss>\n");
}

std::expected<QList<AppcastItem>, AppcastProblem> Appcast::items(const QString& feed) {
    QXmlStreamReader reader(feed.toUtf8());
    // Names are compared with their prefix as written, the form name() builds; the prefix is not
    // resolved to a namespace URI.
    reader.setNamespaceProcessing(false);
    QList<AppcastItem> items;
    std::optional<QHash<QString, QString>> current;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Declarations could define entities that grow without bound: a feed has none.
            return std::unexpected(unreadable(QStringLiteral("a document type declaration is not allowed")));
        case QXmlStreamReader::StartElement: {
            text.clear();
            const QString name = reader.qualifiedName().toString();
            if (name == u"item") {
                current.emplace();
            } else if (name == u"enclosure" && current) {
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    current->insert(QStringLiteral("enclosure.") + attribute.qualifiedName().toString(),
                                    attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // The reader may deliver one element's text in several pieces, for example around a
            // CDATA section.
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (!current)
                break;
            const QString name = reader.qualifiedName().toString();
            if (name == u"item") {
                items.append(itemFrom(*current));
                current.reset();
            } else {
                // Nesting is flattened and a repeated name overwrites the earlier value, so the
                // last one in the item counts.
                current->insert(name, text.trimmed());
            }
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    // A parse error ends the loop as well, and the items read before it are dropped rather than
    // returned as a short list.
    if (reader.hasError())
        return std::unexpected(
            unreadable(reader.errorString().isEmpty() ? QStringLiteral("not XML") : reader.errorString()));
    return items;
}

std::expected<QString, AppcastProblem> Appcast::adding(const AppcastItem& item, const QString& feed) {
    const auto listed = items(feed);
    if (!listed)
        return std::unexpected(listed.error());
    // Composed and decomposed forms of the same characters count as one version here.
    const QString version = item.version.normalized(QString::NormalizationForm_C);
    for (const AppcastItem& other : *listed) {
        if (other.version.normalized(QString::NormalizationForm_C) == version)
            return std::unexpected(AppcastProblem{AppcastProblem::Kind::alreadyListed, item.version});
    }
    // A new item goes above the first one, in line with the newest-first order orderProblems()
    // expects, or above "</channel>" in a feed without items. Whether it really is newer is not
    // checked here.
    qsizetype anchor = feed.indexOf(QStringLiteral("<item>"));
    if (anchor < 0)
        anchor = feed.indexOf(QStringLiteral("</channel>"));
    if (anchor < 0)
        return std::unexpected(unreadable(QStringLiteral("no <channel>")));
    QString result = feed;
    result.insert(lineStart(feed, anchor), item.xml() + u'\n');
    return result;
}

std::expected<QString, AppcastProblem> Appcast::publishing(const QString& version, const QString& feed) {
    const auto range = itemRange(version, feed);
    if (!range)
        return std::unexpected(AppcastProblem{AppcastProblem::Kind::notListed, version});
    QString block = feed.mid(range->first, range->second);
    const QString channel = name("channel");
    // Takes the line feed and indentation before the element along, so no blank line stays behind.
    // An item without a channel element comes back unchanged.
    block.remove(QRegularExpression(QStringLiteral("\\n[ \\t]*<") + QRegularExpression::escape(channel) +
                                    QStringLiteral(">[^<]*</") + QRegularExpression::escape(channel) + u'>'));
    QString result = feed;
    result.replace(range->first, range->second, block);
    return result;
}

std::expected<QString, AppcastProblem> Appcast::replacingNotes(const QString& version, const QString& notes,
                                                               const QString& feed) {
    const auto range = itemRange(version, feed);
    if (!range)
        return std::unexpected(AppcastProblem{AppcastProblem::Kind::notListed, version});
    QString block = feed.mid(range->first, range->second);
    // Notes in a CDATA section may hold "</description>" themselves: such a description ends only
    // at "]]></description>".
    static const QRegularExpression inCDATA(
        QStringLiteral("<description><!\\[CDATA\\[[\\s\\S]*?\\]\\]></description>"));
    static const QRegularExpression plain(QStringLiteral("<description>[\\s\\S]*?</description>"));
    QRegularExpressionMatch match = inCDATA.match(block);
    if (!match.hasMatch())
        match = plain.match(block);
    if (match.hasMatch()) {
        block.replace(match.capturedStart(), match.capturedLength(), description(notes));
    } else {
        // Without a description, the notes go where the enclosure starts. The enclosure's old
        // indentation then precedes the description, and six spaces indent the enclosure on its
        // new line.
        const qsizetype enclosure = block.indexOf(QStringLiteral("<enclosure"));
        if (enclosure < 0)
            return std::unexpected(
                unreadable(QStringLiteral("build ") + version + QStringLiteral(" has no enclosure")));
        block.insert(enclosure, description(notes) + u'\n' + QString(6, u' '));
    }
    QString result = feed;
    result.replace(range->first, range->second, block);
    // An edit that changes what the feed lists would corrupt it: refuse it.
    if (const auto before = items(feed)) {
        // Reads the edited feed again: it must still parse, with as many items as before. Notes
        // with a control character that XML forbids, for one, are refused here.
        const auto after = items(result);
        if (!after || after->size() != before->size())
            return std::unexpected(
                unreadable(QStringLiteral("the notes of build ") + version +
                           QStringLiteral(" cannot be replaced without changing the items")));
    }
    return result;
}

QStringList Appcast::orderProblems(const QList<AppcastItem>& items) {
    QStringList problems;
    // Neighbours are compared first; equal builds are a problem too, since isNewer() is false for
    // them.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (!isNewer(items[i].version, items[i + 1].version))
            problems << QStringLiteral("Item %1 (build %2) is not newer than the one after it (build %3)")
                            .arg(i + 1)
                            .arg(items[i].version, items[i + 1].version);
    }
    // The first item is also held against every later one, which neighbours alone would miss: for
    // 5, 3, 6 the first loop reports 3 before 6, and this one adds that 5 is not newer than 6.
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (!isNewer(items.first().version, items[i].version))
            problems << QStringLiteral("The newest item (build %1) is not newer than build %2")
                            .arg(items.first().version, items[i].version);
    }
    return problems;
}

} // namespace brindlet
