// Decodes a history-sized JSON document (10,000 objects holding texts of about 1 kB, a hundred of
// 50 kB) with our reader and, beside it, with QJsonDocument. Argument: rounds (9).
#include "core/JSONValue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace brindlet;

namespace {

// Builds an array of clip objects with random text, encodes it once and lets both decoders parse
// the same bytes. The generator has a fixed seed, so the document is the same on each run.
// Encoding stays outside the timing, and each decoder's figure is the median over the shared round
// count.
QString text(QRandomGenerator& random, int index) {
    static const QStringList words{"clipboard",
                                   "panel",
                                   "note",
                                   "Straße",
                                   "function",
                                   "return",
                                   "meeting",
                                   "café",
                                   "invoice",
                                   "address",
                                   "https://example.org/path",
                                   "quick",
                                   "brown",
                                   "fox",
                                   "lazy"};
    // Clips 0, 100, 200 and so on get 50,000 characters, the others 20 to 2019. Whole words are
    // added, so a text can end slightly longer.
    const int length = index % 100 == 0 ? 50'000 : 20 + int(random.bounded(2000));
    QString result;
    while (result.size() < length)
        result += words[random.bounded(int(words.size()))] + QLatin1Char(random.bounded(8) ? ' ' : '\n');
    return result;
}

// main may replace this before the first call of medianMs, and keeps it at 1 or more: with no
// rounds there would be no median to read.
int rounds = 9;

template <typename F> double medianMs(F&& run) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::ranges::sort(times);
    // With 9 rounds this is index 4, the true middle; an even count gives the upper of the two
    // middle values.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc > 1)
        rounds = std::max(1, atoi(argv[1]));
    QRandomGenerator random(16);
    JSONValue::Array clips;
    for (int i = 0; i < 10'000; ++i) {
        clips.append(JSONValue::Object{{"id", QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0'))},
                                       {"created", "2026-01-01T00:00:00.000Z"},
                                       {"used", "2026-01-01T00:00:00.000Z"},
                                       {"kind", "text"},
                                       {"text", text(random, i)},
                                       {"hash", QString(64, u'a')},
                                       {"byteCount", 1000}});
    }
    const QByteArray bytes = *JSONValue(JSONValue::Object{{"clips", clips}}).encoded();
    QTextStream out(stdout);
    out << "document: " << bytes.size() / 1024 << " KiB\n";
    // The result is dropped inside the timed call, so freeing the decoded document counts as well,
    // for both decoders.
    const double ours = medianMs([&] { (void)JSONValue::decode(bytes); });
    const double qt = medianMs([&] { (void)QJsonDocument::fromJson(bytes); });
    // Bytes per millisecond divided by 1000 are MB/s: 10,000,000 bytes in 50 ms give 200.
    out << "JSONValue::decode " << ours << " ms (" << bytes.size() / ours / 1000 << " MB/s), QJsonDocument "
        << qt << " ms (" << bytes.size() / qt / 1000 << " MB/s)\n";
    // The timed results were thrown away, so one more decode decides the exit status.
    return JSONValue::decode(bytes).has_value() ? 0 : 1;
}
