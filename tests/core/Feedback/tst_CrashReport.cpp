/*
 * Checks how crash reports are read from two JSON sources and condensed into text. fromIps() takes
 * a header line plus a body and yields at most one report, while fromMetricKit() takes a payload
 * that can hold several. Both fill the same CrashReport fields and keep as locations only frames
 * of the app's own image. belongs() then decides by bundle identifier and build, and summary()
 * counts the reports and lists the newest. The helpers at the top build small inputs, so that a
 * row spells out little more than the part it tests.
 */
#include "TestRegistry.h"
#include "core/Feedback/CrashReport.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

namespace {

// Passed to the readers as the image name whose frames count as the app's own; it has to match the
// "Brindlet" entries in the JSON below.
const QString app = QStringLiteral("Brindlet");

// An ".ips" text: the header line, then the body.
QString ips(const QByteArray& header, const QByteArray& body) {
    return QString::fromUtf8(header + '\n' + body);
}

// A body whose crashed thread has the given frames; image 0 is ours, image 1 a system library.
QByteArray framesBody(const QByteArray& frames) {
    // frames is pasted in verbatim, so it must be a complete JSON array with its brackets.
    return R"({"usedImages":[{"name":"Brindlet"},{"name":"libsystem"}],"threads":[{"triggered":true,"frames":)" +
           frames + "}]}";
}

// Offsets count up from firstOffset, which makes each frame recognizable in the result. They are
// decimal here, as in the JSON, but hexadecimal in the locations: 10 becomes +0xa.
QByteArray ownFrames(int count, qint64 firstOffset) {
    QByteArrayList frames;
    for (int i = 0; i < count; ++i)
        frames.append(R"({"imageIndex":0,"imageOffset":)" + QByteArray::number(firstOffset + i) + "}");
    return '[' + frames.join(',') + ']';
}

QDateTime utc(const char* iso) {
    // The text needs its trailing Z: without a zone Qt would read it as local time, and the result
    // would depend on the machine.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

CrashReport report(CrashReport::Kind kind, const char* date, QString exception = {},
                   QStringList locations = {}) {
    // The members are set by position, so their order in CrashReport matters here. The last two,
    // bundle identifier and build, stay unset, as summary() doesn't print them.
    return CrashReport{kind, utc(date), QStringLiteral("1.0"), std::move(exception), std::move(locations),
                       {},   {}};
}

} // namespace

class TestCrashReport : public QObject {
    Q_OBJECT

private slots:
    void ipsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("header alone") << ips(R"({"bug_type":"309"})", "") << false;
        QTest::newRow("body not JSON") << ips(R"({"bug_type":"309"})", "{threads") << false;
        QTest::newRow("header not JSON") << ips("Brindlet crashed", "{}") << false;
        // Blank lines are skipped both before the header and between header and body.
        QTest::newRow("empty lines first") << "\n\n" + ips(R"({"bug_type":"309"})", "\n{}") << true;
        QTest::newRow("empty") << QString() << false;
    }

    void ipsText() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QCOMPARE(CrashReport::fromIps(text, app).has_value(), reads);
    }

    void ipsKind_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<CrashReport::Kind>("kind");
        QTest::newRow("288") << QByteArray(R"({"bug_type":"288"})") << CrashReport::Kind::hang;
        QTest::newRow("298") << QByteArray(R"({"bug_type":"298"})") << CrashReport::Kind::hang;
        QTest::newRow("309") << QByteArray(R"({"bug_type":"309"})") << CrashReport::Kind::crash;
        // Only the text "298" means a hang. A JSON number with the same value is not recognized
        // and falls back to crash, like a missing type.
        QTest::newRow("number 298") << QByteArray(R"({"bug_type":298})") << CrashReport::Kind::crash;
        QTest::newRow("absent") << QByteArray("{}") << CrashReport::Kind::crash;
    }

    void ipsKind() {
        QFETCH(QByteArray, header);
        QFETCH(CrashReport::Kind, kind);
        // The optional is dereferenced unchecked, which relies on a JSON object as header and "{}"
        // as body being enough for a report.
        QCOMPARE(CrashReport::fromIps(ips(header, "{}"), app)->kind, kind);
    }

    void ipsFields_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("exception");
        QTest::addColumn<std::optional<QString>>("bundleIdentifier");
        QTest::addColumn<std::optional<QString>>("build");
        const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        // Both parts carry a version, an identifier and a build, with different values, to show
        // that the header wins. 10:15:30.25 at +0100 is 09:15:30.250 in UTC.
        QTest::newRow("header fields")
            << QByteArray(R"({"timestamp":"2026-11-02 10:15:30.25 +0100","app_version":"1.2",)"
                          R"("bundleID":"app.brindlet.Brindlet","build_version":"2026.1101.900"})")
            << QByteArray(R"({"procExeVersion":"9","exception":{"type":"EXC_BAD_ACCESS","signal":"SIGSEGV"},)"
                          R"("bundleInfo":{"CFBundleIdentifier":"other","CFBundleVersion":"1"}})")
            << utc("2026-11-02T09:15:30.250Z") << "1.2"
            << "EXC_BAD_ACCESS SIGSEGV" << std::optional<QString>("app.brindlet.Brindlet")
            << std::optional<QString>("2026.1101.900");
        // With nothing usable in the header, the body supplies the values, and a timestamp that
        // can't be read becomes the epoch. A signal without a type stands alone, with no leading
        // space.
        QTest::newRow("body fields, unparseable timestamp")
            << QByteArray(R"({"timestamp":"yesterday"})")
            << QByteArray(
                   R"({"procExeVersion":"1.1","exception":{"signal":"SIGABRT"},)"
                   R"("bundleInfo":{"CFBundleIdentifier":"app.brindlet.Brindlet","CFBundleVersion":"7"}})")
            << epoch << "1.1"
            << "SIGABRT" << std::optional<QString>("app.brindlet.Brindlet") << std::optional<QString>("7");
        // An exception type that isn't text is ignored, which leaves the exception empty, while a
        // missing version shows as "?".
        QTest::newRow("nothing") << QByteArray("{}") << QByteArray(R"({"exception":{"type":5}})") << epoch
                                 << "?"
                                 << "" << std::optional<QString>() << std::optional<QString>();
    }

    void ipsFields() {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, body);
        QFETCH(QDateTime, date);
        QFETCH(QString, version);
        QFETCH(QString, exception);
        QFETCH(std::optional<QString>, bundleIdentifier);
        QFETCH(std::optional<QString>, build);
        const std::optional<CrashReport> read = CrashReport::fromIps(ips(header, body), app);
        QVERIFY(read);
        // QDateTime compares points in time, so the zone in which the reader keeps the date
        // doesn't matter.
        QCOMPARE(read->date, date);
        QCOMPARE(read->version, version);
        QCOMPARE(read->exception, exception);
        QCOMPARE(read->bundleIdentifier, bundleIdentifier);
        QCOMPARE(read->build, build);
    }

    void ipsFrames_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("locations");
        // Only the last of the seven frames counts. The others have a negative index, a fractional
        // one, one given as text, one past the two images, the system library's, and no offset.
        // 255 is 0xff.
        QTest::newRow("bad image indexes and another image")
            << framesBody(
                   R"([{"imageIndex":-1,"imageOffset":1},{"imageIndex":2.5,"imageOffset":2},)"
                   R"({"imageIndex":"0","imageOffset":3},{"imageIndex":2,"imageOffset":4},)"
                   R"({"imageIndex":1,"imageOffset":5},{"imageIndex":0},{"imageIndex":0,"imageOffset":255}])")
            << QStringList{"Brindlet+0xff"};
        // At most six own frames are kept: offsets 10 to 15 give 0xa to 0xf, and 16 is dropped.
        QTest::newRow("the seventh own frame is not read")
            << framesBody(ownFrames(7, 10)) << QStringList{"Brindlet+0xa", "Brindlet+0xb", "Brindlet+0xc",
                                                           "Brindlet+0xd", "Brindlet+0xe", "Brindlet+0xf"};
        QTest::newRow("an image without a name")
            << QByteArray(R"({"usedImages":[7],"threads":[{"frames":[{"imageIndex":0,"imageOffset":1}]}]})")
            << QStringList();
        // The flag must be a JSON true. The number 1 doesn't mark the second thread, so the first
        // is used and gives 16 = 0x10, not 32 = 0x20.
        QTest::newRow("triggered as the number 1: the first thread")
            << QByteArray(R"({"usedImages":[{"name":"Brindlet"}],"threads":[)"
                          R"({"frames":[{"imageIndex":0,"imageOffset":16}]},)"
                          R"({"triggered":1,"frames":[{"imageIndex":0,"imageOffset":32}]}]})")
            << QStringList{"Brindlet+0x10"};
        QTest::newRow("the triggered thread")
            << QByteArray(R"({"usedImages":[{"name":"Brindlet"}],"threads":[)"
                          R"({"frames":[{"imageIndex":0,"imageOffset":16}]},)"
                          R"({"triggered":true,"frames":[{"imageIndex":0,"imageOffset":32}]}]})")
            << QStringList{"Brindlet+0x20"};
        QTest::newRow("no threads") << QByteArray(R"({"usedImages":[{"name":"Brindlet"}]})") << QStringList();
    }

    void ipsFrames() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, locations);
        QCOMPARE(CrashReport::fromIps(ips("{}", body), app)->locations, locations);
    }

    void payloadSizeLimit_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<int>("reports");
        // The limit is exclusive: a payload of exactly payloadLimit bytes is already rejected.
        QTest::newRow("one byte under the limit") << CrashReport::payloadLimit - 1 << 1;
        QTest::newRow("at the limit") << CrashReport::payloadLimit << 0;
    }

    void payloadSizeLimit() {
        QFETCH(qsizetype, size);
        QFETCH(int, reports);
        QByteArray payload = R"({"crashDiagnostics":[{"diagnosticMetaData":{}}]})";
        // Trailing spaces are valid JSON whitespace, so the payload reaches the wanted size
        // without changing its content, and only the size can decide the outcome.
        payload.append(size - payload.size(), ' ');
        QCOMPARE(CrashReport::fromMetricKit(payload, QDateTime(), app).size(), reports);
    }

    void payloadReports() {
        // Hangs come first in the payload, yet crashes come first in the result. The crash entry
        // without diagnosticMetaData yields no report, so three entries give two.
        const QByteArray payload = R"({"timeStampEnd":"2026-11-03 08:00:00",
            "hangDiagnostics":[{"diagnosticMetaData":{"hangDuration":"2.5 sec","appVersion":"1.3"}}],
            "crashDiagnostics":[{"callStackTree":{}},
                {"diagnosticMetaData":{"exceptionType":1,"signal":11,"bundleIdentifier":"app.brindlet.Brindlet",
                                       "appBuildVersion":"2026.1100.0"}}]})";
        const QDateTime received = utc("2026-11-04T00:00:00Z");
        const QList<CrashReport> reports = CrashReport::fromMetricKit(payload, received, app);
        QCOMPARE(reports.size(), 2);
        // timeStampEnd names no zone and is read as local time, so the expected date is built the
        // same way and the test passes in any time zone.
        const QDateTime date(QDate(2026, 11, 3), QTime(8, 0), Qt::LocalTime);
        QCOMPARE(reports[0], (CrashReport{CrashReport::Kind::crash,
                                          date,
                                          "?",
                                          "exception 1 signal 11",
                                          {},
                                          "app.brindlet.Brindlet",
                                          "2026.1100.0"}));
        QCOMPARE(reports[1], (CrashReport{CrashReport::Kind::hang, date, "1.3", "2.5 sec", {}, {}, {}}));
        // Without timeStampEnd, the time of receipt becomes the date.
        QCOMPARE(
            CrashReport::fromMetricKit("{\"crashDiagnostics\":[{\"diagnosticMetaData\":{}}]}", received, app)
                .first()
                .date,
            received);
        QVERIFY(CrashReport::fromMetricKit("not json", received, app).isEmpty());
    }

    void callStackWalk_data() {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QStringList>("locations");
        // A frame's subframes come before its next sibling: the own frame two levels down, 161 =
        // 0xa1, precedes the top-level one, 162 = 0xa2. System frames are walked through but not
        // listed.
        QTest::newRow("own frames under system frames, in pre-order")
            << QByteArray(R"({"callStacks":[{"callStackRootFrames":[
                {"binaryName":"libc","subFrames":[{"binaryName":"libc","subFrames":[
                    {"binaryName":"Brindlet","offsetIntoBinaryTextSegment":161}]}]},
                {"binaryName":"Brindlet","offsetIntoBinaryTextSegment":162}]}]})")
            << QStringList{"Brindlet+0xa1", "Brindlet+0xa2"};
        QTest::newRow("the attributed thread")
            << QByteArray(
                   R"({"callStacks":[{"callStackRootFrames":[{"binaryName":"Brindlet","offsetIntoBinaryTextSegment":1}]},
                {"threadAttributed":true,"callStackRootFrames":[{"binaryName":"Brindlet","offsetIntoBinaryTextSegment":2}]}]})")
            << QStringList{"Brindlet+0x2"};
        // Puts one own frame behind count system frames to probe the limit of the walk. System
        // frames use it up too: after 9,999 the own frame is the 10,000th and still read, after
        // 10,000 it is out of reach.
        const auto afterSystemFrames = [](int count) {
            QByteArray frames = QByteArray(R"({"binaryName":"libc"},)").repeated(count);
            return R"({"callStacks":[{"callStackRootFrames":[)" + frames +
                   R"({"binaryName":"Brindlet","offsetIntoBinaryTextSegment":3}]}]})";
        };
        QTest::newRow("own frame as the 10,000th") << afterSystemFrames(9'999) << QStringList{"Brindlet+0x3"};
        QTest::newRow("own frame past 10,000 frames") << afterSystemFrames(10'000) << QStringList();
    }

    void callStackWalk() {
        QFETCH(QByteArray, tree);
        QFETCH(QStringList, locations);
        const QByteArray payload =
            R"({"crashDiagnostics":[{"diagnosticMetaData":{},"callStackTree":)" + tree + "}]}";
        // first() needs a report to exist, so even the largest tree, about 220,000 bytes, has to
        // stay below payloadLimit.
        QCOMPARE(CrashReport::fromMetricKit(payload, QDateTime(), app).first().locations, locations);
    }

    void belongs_data() {
        QTest::addColumn<std::optional<QString>>("bundleIdentifier");
        QTest::addColumn<std::optional<QString>>("build");
        QTest::addColumn<bool>("belongs");
        const std::optional<QString> ours = QStringLiteral("app.brindlet.Brindlet");
        // The cutoff lies between 2026.1024.9 and 2026.1025.0, the latter included. A build with
        // only two parts, such as 2026.1100, can be compared as well.
        QTest::newRow("first build") << ours << std::optional<QString>("2026.1025.0") << true;
        QTest::newRow("later build") << ours << std::optional<QString>("2026.1100") << true;
        QTest::newRow("older build") << ours << std::optional<QString>("2026.1024.9") << false;
        QTest::newRow("empty build") << ours << std::optional<QString>("") << false;
        QTest::newRow("no build") << ours << std::optional<QString>() << false;
        // The optionals are spelled out because a plain string would not match the column's type.
        // A missing identifier is treated like a foreign one, not like a wildcard.
        QTest::newRow("no identifier")
            << std::optional<QString>() << std::optional<QString>("2026.1100") << false;
        QTest::newRow("another identifier")
            << std::optional<QString>("app.other") << std::optional<QString>("2026.1100") << false;
    }

    void belongs() {
        QFETCH(std::optional<QString>, bundleIdentifier);
        QFETCH(std::optional<QString>, build);
        QFETCH(bool, belongs);
        // Inside this slot the variable hides the report() helper of the same name.
        CrashReport report;
        report.bundleIdentifier = bundleIdentifier;
        report.build = build;
        QCOMPARE(report.belongs("app.brindlet.Brindlet"), belongs);
    }

    void summary_data() {
        QTest::addColumn<QList<CrashReport>>("reports");
        QTest::addColumn<QString>("summary");
        using Kind = CrashReport::Kind;
        QTest::newRow("none") << QList<CrashReport>() << "none";
        // Kinds with no reports are left out of the count line, and the date loses its half
        // second. The separators stay even around empty parts, hence the two spaces before the @
        // and the one after it.
        QTest::newRow("empty exception, no locations")
            << QList<CrashReport>{report(Kind::hang, "2026-11-01T12:00:00.500Z")}
            << "1 hang\nhang 2026-11-01T12:00:00Z v1.0:  @ ";
        // The first line counts all five reports, but only three get a line of their own, so the
        // hang of the 2nd and the crash of the 1st show up just as numbers. The crash and the
        // diagnostic of the 3rd have equal dates and keep their input order.
        QTest::newRow("newest three of five")
            << QList<CrashReport>{report(Kind::crash, "2026-11-01T00:00:00Z", "signal 11", {"Brindlet+0x1f"}),
                                  report(Kind::diagnostic, "2026-11-05T00:00:00Z"),
                                  report(Kind::crash, "2026-11-03T00:00:00Z", "signal 6",
                                         {"Brindlet+0x1", "Brindlet+0x2"}),
                                  report(Kind::hang, "2026-11-02T00:00:00Z", "2 sec"),
                                  report(Kind::diagnostic, "2026-11-03T00:00:00Z")}
            << "2 crashes, 1 hang, 2 diagnostics\n"
               "diagnostic 2026-11-05T00:00:00Z v1.0:  @ \n"
               "crash 2026-11-03T00:00:00Z v1.0: signal 6 @ Brindlet+0x1 Brindlet+0x2\n"
               "diagnostic 2026-11-03T00:00:00Z v1.0:  @ ";
    }

    void summary() {
        QFETCH(QList<CrashReport>, reports);
        QFETCH(QString, summary);
        // The 3 is the number of reports listed; the expected texts above depend on it.
        QCOMPARE(CrashReport::summary(reports, 3), summary);
    }

    void kindRawText() {
        // Goes through allCasesInOrder, so a kind added there is checked too: its text must lead
        // back to the same kind.
        for (const CrashReport::Kind kind : CrashReport::allCasesInOrder)
            QCOMPARE(crashReportKindFromRawText(rawText(kind)), kind);
        // Matching is exact, so a capital letter is enough for the text to be refused.
        QCOMPARE(crashReportKindFromRawText(u"Crash"), std::nullopt);
    }
};

BRINDLET_TEST(TestCrashReport)
#include "tst_CrashReport.moc"
