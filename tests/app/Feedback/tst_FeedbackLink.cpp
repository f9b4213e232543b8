/*
 * Checks the address that carries a feedback report: which query fields it holds, how their values
 * are encoded, and how the report summary is cut to keep the address within its maximum length.
 * The tests build an address from the fixed build and machine below, then decode it again with
 * sent(), so they compare what a receiver would read. The length tests measure the encoded form,
 * because one character can take several there. The last two cover the readable text made from an
 * address and the hiding of the home folder.
 */
#include "TestRegistry.h"
#include "app/Feedback/FeedbackLink.h"
#include "core/BuildInfo.h"

#include <QTest>
#include <QUrlQuery>

using namespace brindlet;

namespace {

const BuildInfo build(DistributionChannel::direct, QString::fromLatin1(BuildInfo::releaseBundleIdentifier),
                      QStringLiteral("0.9"), QStringLiteral("2026.1201.1200"));
// The members are filled by position: system, model, chip, screens. The "×" is not ASCII, so the
// screen sizes also exercise the encoding.
const FeedbackLink::Machine machine{QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                                    QStringLiteral("LENOVO 21CB"),
                                    QStringLiteral("Intel(R) Core(TM) i7-1260P"),
                                    {QStringLiteral("1512×982"), QStringLiteral("2560×1440")}};

// Full decoding turns percent sequences back into characters. A missing name also gives an empty
// string, so an empty result does not prove that the field is there.
QString sent(const QUrl& url, const QString& name) {
    return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded);
}

// Lines of 100 "a" each; with the line feeds between them, each takes 103 characters encoded.
QString lines(int count) {
    QStringList list;
    // The letter changes from line to line, so a summary that lost its first line instead of its
    // last would not compare equal.
    for (int i = 0; i < count; ++i)
        list.append(QString(100, QLatin1Char('a' + i % 26)));
    return list.join(QLatin1Char('\n'));
}

// How many whole lines fit beside the rest of the address.
int linesThatFit() {
    // The room is what an address with an empty summary leaves over. The last line has no line
    // feed after it, so n lines take 103n - 3 characters, hence the + 3 below. With a room of 500,
    // 503 / 103 gives 4 lines, which take 409; a fifth would make it 512.
    const qsizetype room =
        FeedbackLink::maximumLength - FeedbackLink::url(build, machine, {})->toEncoded().size();
    return int((room + 3) / 103);
}

} // namespace

class TestFeedbackLink : public QObject {
    Q_OBJECT

private slots:
    void theQuery() {
        const QUrl url = FeedbackLink::url(build, machine, QStringLiteral("none")).value();
        QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("https://brindlet.app/feedback"));
        QStringList names;
        for (const auto& [name, value] : QUrlQuery(url).queryItems())
            names.append(name);
        // The comparison covers the order as well as the names. The parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        QCOMPARE(names, (QStringList{"version", "build", "macos", "mac", "chip", "screens", "reports"}));
        QCOMPARE(sent(url, QStringLiteral("screens")), QStringLiteral("2: 1512×982, 2560×1440"));
        QCOMPARE(sent(url, QStringLiteral("reports")), QStringLiteral("none"));
        QCOMPARE(sent(url, QStringLiteral("chip")), machine.chip);
        // Without screens the count and its separator stay, so the value ends in a space.
        QCOMPARE(sent(FeedbackLink::url(build, {}, {}).value(), QStringLiteral("screens")),
                 QStringLiteral("0: "));
    }

    // A "+" is not a space, and "&" or "=" do not cut a value: every value arrives whole.
    void valuesArriveWhole() {
        const FeedbackLink::Machine odd{
            QStringLiteral("A+B C"), QStringLiteral("x&mac=y"), QStringLiteral("100%"), {}};
        const QUrl url = FeedbackLink::url(build, odd, QStringLiteral("line 1\nline+2")).value();
        const QByteArray encoded = url.toEncoded();
        QVERIFY(encoded.contains("macos=A%2BB%20C"));
        // Many receivers read a bare "+" in a query as a space, so it has to be encoded in the
        // summary too, not just in the system name.
        QVERIFY(!encoded.contains('+'));
        QCOMPARE(sent(url, QStringLiteral("macos")), odd.macOS);
        QCOMPARE(sent(url, QStringLiteral("mac")), odd.model);
        QCOMPARE(sent(url, QStringLiteral("chip")), odd.chip);
        QCOMPARE(sent(url, QStringLiteral("reports")), QStringLiteral("line 1\nline+2"));
    }

    void shortening_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("expected");
        const int fit = linesThatFit();
        QTest::newRow("a short summary goes whole")
            << "2 crashes\nsegfault" << QString() << "2 crashes\nsegfault";
        QTest::newRow("just over: the last line goes") << lines(fit + 1) << QString() << lines(fit);
        // Whole lines are dropped until the rest fits, here four of them. Halving, in the next
        // row, is for a summary that is down to a single line.
        QTest::newRow("further over: lines go from the end") << lines(fit + 4) << QString() << lines(fit);
        // 3001 characters of six encoded characters each: 1500 still too long, 750 fit.
        QTest::newRow("one line is halved, counted encoded")
            << QString(3001, QChar(0xE9)) << QString() << QString(750, QChar(0xE9));
        const QString huge(7000, QLatin1Char('m'));
        // The long model alone uses up the room, so even one character is too much, and half of 1
        // rounds down to 0.
        QTest::newRow("a single character halves to nothing") << "x" << huge << "";
        QTest::newRow("nothing left: sent anyway") << "" << huge << "";
    }
    void shortening() {
        QFETCH(QString, summary);
        QFETCH(QString, model);
        QFETCH(QString, expected);
        FeedbackLink::Machine described = machine;
        if (!model.isEmpty())
            described.model = model;
        const QUrl url = FeedbackLink::url(build, described, summary).value();
        QCOMPARE(sent(url, QStringLiteral("reports")), expected);
        // The rows with the huge model are left out, since an address that is too long without any
        // summary is still returned.
        if (model.isEmpty())
            QVERIFY(url.toEncoded().size() <= FeedbackLink::maximumLength);
    }

    void details() {
        const QUrl url = FeedbackLink::url(build, machine, QStringLiteral("1 crash\nsignal 11")).value();
        // The fields come one to a line in the order of the query. A line feed inside the summary
        // is kept, so the last field can span several lines.
        QCOMPARE(FeedbackLink::details(url),
                 QStringLiteral("version: 0.9\nbuild: 2026.1201.1200\n"
                                "macos: Debian GNU/Linux 12 (bookworm)\n"
                                "mac: LENOVO 21CB\nchip: Intel(R) Core(TM) i7-1260P\n"
                                "screens: 2: 1512×982, 2560×1440\n"
                                "reports: 1 crash\nsignal 11"));
    }

    void withoutHome_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a path inside") << "at /home/ann/bin/brindlet"
                                       << "at ~/bin/brindlet";
        QTest::newRow("the folder itself") << "in /home/ann"
                                           << "in ~";
        QTest::newRow("another user's folder stays") << "/home/anna/x"
                                                     << "/home/anna/x";
    }
    void withoutHome() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The folder is given with a trailing slash, yet the row that ends in "/home/ann" must
        // match too. A match has to end at a slash or at the end of the name, or "/home/anna"
        // would become "~a".
        QCOMPARE(FeedbackLink::withoutHome(text, QStringLiteral("/home/ann/")), expected);
    }
};

BRINDLET_TEST(TestFeedbackLink)
#include "tst_FeedbackLink.moc"
