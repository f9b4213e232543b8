/*
 * Turns two kinds of JSON crash data into CrashReport values and prints a list of them as short
 * text. Both readers decode first, then pick members through small look-up helpers that pass a
 * missing parent on as a missing result, so a gap deep in the data needs no check at each level.
 * Each reader picks one thread and keeps the frames of the application itself as "image+0xoffset".
 * The summary counts the reports by kind and lists the newest.
 */
#include "core/Feedback/CrashReport.h"

#include "core/BuildInfo.h"
#include "core/JSONValue.h"
#include "core/Release/Appcast.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <vector>

namespace brindlet {

namespace {

// Takes an optional parent so that the result of objectOf() can be passed in unchecked.
std::optional<QString> textOf(const std::optional<JSONValue>& parent, const QString& name) {
    if (!parent)
        return std::nullopt;
    if (const std::optional<JSONValue> member = (*parent)[name])
        return member->stringValue();
    return std::nullopt;
}

std::optional<qint64> wholeNumberOf(const std::optional<JSONValue>& parent, const QString& name) {
    if (!parent)
        return std::nullopt;
    if (const std::optional<JSONValue> member = (*parent)[name])
        return member->intValue();
    return std::nullopt;
}

JSONValue::Array listOf(const std::optional<JSONValue>& parent, const QString& name) {
    // A missing parent, a missing member and one that yields no array all end as an empty list, so
    // callers can loop over the result directly.
    if (parent)
        if (const std::optional<JSONValue> member = (*parent)[name])
            return member->arrayValue().value_or(JSONValue::Array());
    return {};
}

std::optional<JSONValue> objectOf(const std::optional<JSONValue>& parent, const QString& name) {
    if (!parent)
        return std::nullopt;
    std::optional<JSONValue> member = (*parent)[name];
    // The type is checked here so that a text or a list under this name counts as absent.
    if (member && member->type() == JSONValue::Type::Object)
        return member;
    return std::nullopt;
}

bool isTrue(const std::optional<JSONValue>& parent, const QString& name) {
    if (!parent)
        return false;
    const std::optional<JSONValue> member = (*parent)[name];
    // boolValue() is compared with true, not just tested for presence: a member that holds false
    // must not pass.
    return member && member->boolValue() == true;
}

QString location(const QString& image, qint64 offset) {
    // The offset is written in hexadecimal, so 4660 gives "+0x1234".
    return image + QStringLiteral("+0x") + QString::number(offset, 16);
}

// A part that is not a signed 64-bit decimal counts as 0 but keeps its place.
// "yyyy-MM-dd HH:mm:ss.SS Z": the zone from the text.
QDateTime ipsDate(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.(\d+) ([+-])(\d{2}):?(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Text of another form gives the 1970 date, so the caller always has a valid date to sort and
    // print.
    if (!match.hasMatch())
        return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The fraction is cut or filled up to three digits to read as milliseconds: "25" becomes 250
    // and "1234" becomes 123.
    const QString fraction = match.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     fraction.toInt());
    // The offset is in seconds, and the sign covers hours and minutes together: "-0330" gives -(3
    // * 60 + 30) * 60 = -12600.
    const int offset = (match.captured(9).toInt() * 60 + match.captured(10).toInt()) * 60 *
                       (match.captured(8) == QLatin1String("-") ? -1 : 1);
    const QDateTime date(day, time, QTimeZone(offset));
    // The pattern checks only digits, so a month 13 gets this far and is caught by isValid().
    return date.isValid() ? date.toUTC() : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// "yyyy-MM-dd HH:mm:ss" in the local time zone.
std::optional<QDateTime> payloadDate(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(*text);
    // Nothing, rather than the 1970 date, lets the caller put in the time of receipt.
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    const QDateTime date(day, time, Qt::LocalTime);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

QStringList ipsLocations(const JSONValue& body, const QString& appName) {
    const JSONValue::Array images = listOf(body, QStringLiteral("usedImages"));
    const JSONValue::Array threads = listOf(body, QStringLiteral("threads"));
    if (threads.isEmpty())
        return {};
    // Frames come from a single thread: the first one marked as triggered, or the first in the
    // list when none is marked.
    const auto triggered = std::find_if(threads.begin(), threads.end(), [](const JSONValue& thread) {
        return isTrue(thread, QStringLiteral("triggered"));
    });
    // This refers into the threads list, which therefore has to stay alive until the frames are
    // read.
    const JSONValue& crashed = triggered != threads.end() ? *triggered : threads.first();
    QStringList locations;
    for (const JSONValue& frame : listOf(crashed, QStringLiteral("frames"))) {
        if (locations.size() == CrashReport::maximumLocations)
            break;
        const std::optional<qint64> index = wholeNumberOf(frame, QStringLiteral("imageIndex"));
        const std::optional<qint64> offset = wholeNumberOf(frame, QStringLiteral("imageOffset"));
        // The index comes from the report and selects an entry of usedImages, so it is checked
        // against both ends before use. A frame without an offset could not be written as a
        // location and is skipped as well.
        if (!index || *index < 0 || *index >= images.size() || !offset)
            continue;
        const QString image = textOf(images[*index], QStringLiteral("name")).value_or(QStringLiteral("?"));
        // Frames of other images are passed over without counting towards maximumLocations, so the
        // limit applies to the application's own frames.
        if (image == appName)
            locations.append(location(image, *offset));
    }
    return locations;
}

// Depth first, each frame before its sub-frames.
QStringList treeLocations(const std::optional<JSONValue>& tree, const QString& appName) {
    const JSONValue::Array threads = listOf(tree, QStringLiteral("callStacks"));
    if (threads.isEmpty())
        return {};
    // As with the other format, one thread is read: the first attributed one, or else the first.
    const auto attributed = std::find_if(threads.begin(), threads.end(), [](const JSONValue& thread) {
        return isTrue(thread, QStringLiteral("threadAttributed"));
    });
    const JSONValue& thread = attributed != threads.end() ? *attributed : threads.first();
    // A stack with the next frame on top.
    const JSONValue::Array roots = listOf(thread, QStringLiteral("callStackRootFrames"));
    // The list is put in backwards so that its first root lies at the end, where frames are taken.
    // With roots A and B the stack holds B, A; A is taken, its sub-frames C and D go in as D, C,
    // and the order becomes A, C, D, B.
    std::vector<JSONValue> work(roots.rbegin(), roots.rend());
    QStringList locations;
    int taken = 0;
    // The budget counts each frame taken, whether it matches or not, so a huge tree without own
    // frames ends too. An explicit stack also keeps deep trees from using up the call stack.
    while (locations.size() < CrashReport::maximumLocations && !work.empty() &&
           taken < CrashReport::frameBudget) {
        // The frame is moved out before pop_back(), which destroys the element.
        const JSONValue frame = std::move(work.back());
        work.pop_back();
        ++taken;
        if (textOf(frame, QStringLiteral("binaryName")) == appName)
            if (const auto offset = wholeNumberOf(frame, QStringLiteral("offsetIntoBinaryTextSegment")))
                locations.append(location(appName, *offset));
        // The list needs a name of its own: both iterators below must come from the same list, and
        // listOf() returns a new one on each call.
        const JSONValue::Array subFrames = listOf(frame, QStringLiteral("subFrames"));
        work.insert(work.end(), subFrames.rbegin(), subFrames.rend());
    }
    return locations;
}

} // namespace

QString rawText(CrashReport::Kind kind) {
    switch (kind) {
    case CrashReport::Kind::crash:
        return QStringLiteral("crash");
    case CrashReport::Kind::hang:
        return QStringLiteral("hang");
    case CrashReport::Kind::diagnostic:
        return QStringLiteral("diagnostic");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<CrashReport::Kind> crashReportKindFromRawText(QStringView text) {
    // Reverses rawText() by trying each kind, so a new kind must also be added to allCasesInOrder
    // to be found here.
    for (const CrashReport::Kind kind : CrashReport::allCasesInOrder)
        if (rawText(kind) == text)
            return kind;
    return std::nullopt;
}

std::optional<CrashReport> CrashReport::fromIps(const QString& text, const QString& appName) {
    // The header is the first non-empty line; the body is everything after its line feed.
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char('\n'))
        ++start;
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    // This covers text that is empty or all line feeds, a header without a line feed, and a header
    // with nothing after it. In "\n{h}\n{b}" start is 1 and end is 4, so the header is "{h}" and
    // the body begins at 5.
    if (start == text.size() || end < 0 || end + 1 == text.size())
        return std::nullopt;
    const auto header = JSONValue::decode(text.mid(start, end - start).toUtf8());
    const auto body = JSONValue::decode(text.mid(end + 1).toUtf8());
    if (!header || !body)
        return std::nullopt;

    CrashReport report;
    const std::optional<QString> bugType = textOf(*header, QStringLiteral("bug_type"));
    // Two bug types mean a hang; any other, or none at all, is read as a crash.
    report.kind =
        bugType == QLatin1String("288") || bugType == QLatin1String("298") ? Kind::hang : Kind::crash;
    report.date = ipsDate(textOf(*header, QStringLiteral("timestamp")).value_or(QString()));
    // The header is asked first, and the body only when the header has no such text. The
    // identifier and the build below follow the same order.
    report.version = textOf(*header, QStringLiteral("app_version"))
                         .or_else([&] { return textOf(*body, QStringLiteral("procExeVersion")); })
                         .value_or(QStringLiteral("?"));
    const std::optional<JSONValue> bundleInfo = objectOf(*body, QStringLiteral("bundleInfo"));
    report.bundleIdentifier = textOf(*header, QStringLiteral("bundleID")).or_else([&] {
        return textOf(bundleInfo, QStringLiteral("CFBundleIdentifier"));
    });
    report.build = textOf(*header, QStringLiteral("build_version")).or_else([&] {
        return textOf(bundleInfo, QStringLiteral("CFBundleVersion"));
    });
    const std::optional<JSONValue> exception = objectOf(*body, QStringLiteral("exception"));
    QStringList words;
    for (const QString& name : {QStringLiteral("type"), QStringLiteral("signal")})
        if (const QString word = textOf(exception, name).value_or(QString()); !word.isEmpty())
            words.append(word);
    report.exception = words.join(QLatin1Char(' '));
    report.locations = ipsLocations(*body, appName);
    return report;
}

QList<CrashReport> CrashReport::fromMetricKit(const QByteArray& payload, const QDateTime& received,
                                              const QString& appName) {
    // The size is checked before decoding, which is the costly part.
    if (payload.size() >= payloadLimit)
        return {};
    const auto root = JSONValue::decode(payload);
    if (!root)
        return {};
    // One date serves all reports of the payload, so they compare as equally new in the summary.
    const QDateTime date = payloadDate(textOf(*root, QStringLiteral("timeStampEnd"))).value_or(received);
    QList<CrashReport> reports;
    for (const auto& [list, kind] : {std::pair{QStringLiteral("crashDiagnostics"), Kind::crash},
                                     std::pair{QStringLiteral("hangDiagnostics"), Kind::hang}}) {
        for (const JSONValue& element : listOf(*root, list)) {
            const std::optional<JSONValue> meta = objectOf(element, QStringLiteral("diagnosticMetaData"));
            // Without its metadata an element is dropped entirely, while a missing member inside
            // the metadata only leaves a gap or a "?".
            if (!meta)
                continue;
            // Only the parts present are joined: an exception type 1 with signal 11 reads
            // "exception 1 signal 11".
            QStringList parts;
            if (const auto type = wholeNumberOf(meta, QStringLiteral("exceptionType")))
                parts.append(QStringLiteral("exception %1").arg(*type));
            if (const auto signal = wholeNumberOf(meta, QStringLiteral("signal")))
                parts.append(QStringLiteral("signal %1").arg(*signal));
            if (const auto duration = textOf(meta, QStringLiteral("hangDuration")))
                parts.append(*duration);
            // C++ requires these named members in the order of their declaration, so moving a
            // field in the struct means moving it here too.
            reports.append(CrashReport{
                .kind = kind,
                .date = date,
                .version = textOf(meta, QStringLiteral("appVersion")).value_or(QStringLiteral("?")),
                .exception = parts.join(QLatin1Char(' ')),
                .locations = treeLocations(element[QStringLiteral("callStackTree")], appName),
                .bundleIdentifier = textOf(meta, QStringLiteral("bundleIdentifier")),
                .build = textOf(meta, QStringLiteral("appBuildVersion")),
            });
        }
    }
    return reports;
}

bool CrashReport::belongs(const QString& identifier) const {
    // A report without an identifier never matches, and the build is tested for presence before it
    // is dereferenced. The last test is negated so that a build equal to the first one still
    // belongs.
    return bundleIdentifier == identifier && build && !build->isEmpty() &&
           !Appcast::isNewer(QString::fromLatin1(BuildInfo::firstBuild), *build);
}

QString CrashReport::summary(const QList<CrashReport>& reports, qsizetype newest) {
    if (reports.isEmpty())
        return QStringLiteral("none");
    QStringList counts;
    for (const Kind kind : allCasesInOrder) {
        const auto count = std::count_if(reports.begin(), reports.end(),
                                         [kind](const CrashReport& report) { return report.kind == kind; });
        if (count == 0)
            continue;
        // Two crashes and one hang give "2 crashes, 1 hang"; kinds that do not occur are left out
        // above.
        const QString ending = count == 1            ? QString()
                               : kind == Kind::crash ? QStringLiteral("es")
                                                     : QStringLiteral("s");
        counts.append(QStringLiteral("%1 %2%3").arg(count).arg(rawText(kind), ending));
    }
    QList<CrashReport> sorted = reports;
    // The sort is stable so that reports with the same date, such as those of one payload, keep
    // the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CrashReport& a, const CrashReport& b) { return a.date > b.date; });
    QStringList lines{counts.join(QStringLiteral(", "))};
    // first() must not be asked for more than the list holds, hence the smaller of the two
    // numbers. All five texts go into one arg() call, so a "%1" inside an exception text is not
    // taken for a placeholder.
    for (const CrashReport& report : sorted.first(std::min(newest, sorted.size())))
        lines.append(QStringLiteral("%1 %2 v%3: %4 @ %5")
                         .arg(rawText(report.kind), report.date.toUTC().toString(Qt::ISODate), report.version,
                              report.exception, report.locations.join(QLatin1Char(' '))));
    return lines.join(QLatin1Char('\n'));
}

} // namespace brindlet
