/*
 * Puts fixed contents on an in-memory pasteboard, runs ClipboardReader::read on them once and
 * checks the capture or the reason for skipping. The Reading struct does all of this in its
 * constructor, so a test only chooses contents, limits, front application and index. Slots ending
 * in _data supply rows, and Qt Test runs the slot of the same name once for each row. The link,
 * colour and hash helpers are also called directly, without a pasteboard.
 */
#include "TestRegistry.h"
#include "app/Clipboard/ClipboardReader.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

using namespace brindlet;

namespace {

using Contents = Pasteboard::Contents;

QByteArray imageBytes(const char* format, QSize size = {3, 2}) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling it makes the encoded bytes depend only on
    // format and size.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray colorBytes(quint16 r, quint16 g, quint16 b, quint16 a) {
    // Four 16-bit channels in the machine's own byte order, 8 bytes in all. QByteArray copies
    // them, so the local array may go away.
    const quint16 rgba[4] = {r, g, b, a};
    return QByteArray(reinterpret_cast<const char*>(rgba), sizeof rgba);
}

// One finished read. The pasteboard is kept beside the outcome, and the constructor waits without
// a deadline, so a slow machine cannot turn a read into a timeout.
struct Reading {
    InMemoryPasteboard pasteboard;
    std::optional<ClipboardReader::Outcome> outcome;

    Reading(const Contents& contents, const ClipboardReader::Limits& limits = {},
            const ClipboardReader::Frontmost& front = {}, const ApplicationIndex* apps = nullptr) {
        pasteboard.write(contents);
        const QStringList formats = *pasteboard.formats(QDeadlineTimer::Forever);
        // The time is passed in and fixed, which lets a test compare the capture's date exactly.
        outcome = ClipboardReader::read(pasteboard, formats, limits, front, apps, QDeadlineTimer::Forever,
                                        QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    }
    // Needs both an outcome and a capture in it, as neither optional is checked here. Tests that
    // may meet a skipped change look at the reason first.
    const ClipCapture& capture() const { return *outcome->capture; }
};

} // namespace

class TestClipboardReader : public QObject {
    Q_OBJECT

private slots:
    // Rows with a reason carry ClipKind::text and an empty text only to fill the columns; the test
    // returns before it compares them.
    void choosesWhatTheChangeStandsFor_data() {
        QTest::addColumn<Contents>("contents");
        QTest::addColumn<QString>("reason"); // empty for a capture
        QTest::addColumn<ClipKind>("kind");
        QTest::addColumn<QString>("text");

        // Entries end in CRLF and are percent-encoded. The expected text has decoded paths joined
        // by a single newline, so "two%20words.txt" becomes "two words.txt".
        const QByteArray uris = "file:///home/a/one.txt\r\nfile:///home/a/two%20words.txt\r\n";
        QTest::newRow("files over text")
            << Contents{{"text/uri-list", uris}, {"text/plain", "one.txt two"}} << QString()
            << ClipKind::files << QStringLiteral("/home/a/one.txt\n/home/a/two words.txt");
        // The first line, "copy", names the operation and must not turn up among the paths.
        QTest::newRow("GNOME's copied files")
            << Contents{{"x-special/gnome-copied-files", "copy\nfile:///tmp/x"}} << QString()
            << ClipKind::files << QStringLiteral("/tmp/x");
        // Without a file address the list does not win over the text, which is then recognised as
        // a link.
        QTest::newRow("a web link in a list is no file")
            << Contents{{"text/uri-list", "https://example.org/"}, {"text/plain", "https://example.org/"}}
            << QString() << ClipKind::link << QStringLiteral("https://example.org/");
        QTest::newRow("picture over text")
            << Contents{{"text/plain", "caption"}, {"image/png", imageBytes("PNG")}} << QString()
            << ClipKind::image << QStringLiteral("Image 3 × 2");
        // A picture that is offered but has no data ends the read with a reason; the text "x"
        // beside it is not used instead.
        QTest::newRow("listed picture without data")
            << Contents{{"image/png", QByteArray()}, {"text/plain", "x"}}
            << QStringLiteral("unreadable image") << ClipKind::text << QString();
        QTest::newRow("damaged picture of another type")
            << Contents{{"image/bmp", "not a bitmap"}} << QStringLiteral("unreadable image") << ClipKind::text
            << QString();
        // Channels are scaled from 16 to 8 bits: 65535 gives FF, 32896 / 257 = 128 gives 80, and 0
        // gives 00. Alpha 32768 / 65535 is about 0.5, hence "50%".
        QTest::newRow("colour") << Contents{{"application/x-color", colorBytes(65535, 32896, 0, 32768)}}
                                << QString() << ClipKind::color << QStringLiteral("#FF8000 50%");
        // Spaces count as content and are kept untrimmed, unlike the empty text further down,
        // which is skipped. Only a link loses the white space around it.
        QTest::newRow("only spaces are text")
            << Contents{{"text/plain", "   "}} << QString() << ClipKind::text << QStringLiteral("   ");
        QTest::newRow("link trimmed")
            << Contents{{"text/plain", "  https://example.org/a?b=1\n"}} << QString() << ClipKind::link
            << QStringLiteral("https://example.org/a?b=1");
        QTest::newRow("rich text") << Contents{{"text/html", "<b>bold</b> word"}, {"text/plain", "bold word"}}
                                   << QString() << ClipKind::richText << QStringLiteral("bold word");
        QTest::newRow("text taken from HTML")
            << Contents{{"text/html", "<p>Hello <i>there</i></p>"}} << QString() << ClipKind::richText
            << QStringLiteral("Hello there");
        QTest::newRow("empty text") << Contents{{"text/plain", ""}} << QStringLiteral("no text")
                                    << ClipKind::text << QString();
        // A format the reader has no use for gives "no text", while a pasteboard with no formats
        // at all gives "empty".
        QTest::newRow("a private format only") << Contents{{"application/x-private", "data"}}
                                               << QStringLiteral("no text") << ClipKind::text << QString();
        QTest::newRow("nothing") << Contents{} << QStringLiteral("empty") << ClipKind::text << QString();
        // The marker's value is empty, so its mere presence has to be enough to skip the text.
        QTest::newRow("transient") << Contents{{"text/plain", "x"}, {"org.nspasteboard.TransientType", ""}}
                                   << QStringLiteral("transient") << ClipKind::text << QString();
    }
    void choosesWhatTheChangeStandsFor() {
        QFETCH(Contents, contents);
        QFETCH(QString, reason);
        QFETCH(ClipKind, kind);
        QFETCH(QString, text);
        const Reading reading(contents);
        QVERIFY(reading.outcome);
        QCOMPARE(reading.outcome->reason, reason);
        // A reason and a capture exclude each other; returning here also keeps capture() from
        // reading an empty optional.
        if (!reason.isEmpty()) {
            QVERIFY(!reading.outcome->capture);
            return;
        }
        QCOMPARE(reading.capture().kind, kind);
        QCOMPARE(reading.capture().text, text);
        // A SHA-256 digest written as hexadecimal digits is 64 characters long.
        QCOMPARE(reading.capture().hash.size(), 64);
        QCOMPARE(reading.capture().date, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    }

    void picturesAreKeptAsPNG() {
        const QByteArray png = imageBytes("PNG");
        // The bitmap is listed first, yet the PNG is taken, and its bytes are kept exactly as they
        // came. Size and hash therefore refer to the copied PNG and not to a picture encoded
        // again.
        const Reading first(Contents{{"image/bmp", imageBytes("BMP")}, {"image/png", png}});
        QCOMPARE(first.capture().attachments.value("image").data, png);
        QCOMPARE(first.capture().byteCount, png.size());
        QCOMPARE(first.capture().hash, ClipboardReader::hash("image", png));

        // With a bitmap alone the picture has to be converted. The size 5 × 4 differs from the
        // default 3 × 2, so a wrong or swapped size would show.
        const Reading converted(Contents{{"image/bmp", imageBytes("BMP", {5, 4})}});
        const ClipCapture::Attachment attachment = converted.capture().attachments.value("image");
        QCOMPARE(attachment.ext, QStringLiteral("png"));
        QVERIFY(attachment.data.startsWith("\x89PNG"));
        QCOMPARE(converted.capture().imageSize, (PixelSize{5, 4}));
    }

    void sizeLimits_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("reason");
        const QByteArray png = imageBytes("PNG");
        // Limits are inclusive: a picture of exactly the limit passes, and one byte less in the
        // limit is enough to refuse it.
        QTest::newRow("picture at the limit") << "image/png" << png << qint64(png.size()) << QString();
        QTest::newRow("picture over it") << "image/png" << png << qint64(png.size() - 1) << "image too large";
        // Text is measured in UTF-8 bytes, not characters: "äbc" has three characters but 4 bytes,
        // as "ä" takes two.
        QTest::newRow("text at the limit") << "text/plain" << QByteArray("äbc") << qint64(4) << QString();
        QTest::newRow("text over it") << "text/plain" << QByteArray("äbc") << qint64(3) << "text too large";
        // HTML may take four times the text limit. With a limit of 4 that is 16 bytes, just the
        // length of this markup; the trailing space in the next row makes it 17.
        QTest::newRow("HTML alone at four times")
            << "text/html" << QByteArray("<i><b>ab</b></i>") << qint64(4) << QString();
        QTest::newRow("HTML alone over it")
            << "text/html" << QByteArray("<i><b>ab</b></i> ") << qint64(4) << "rich text too large";
    }
    void sizeLimits() {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);
        ClipboardReader::Limits limits;
        // Each row offers a single format, so setting both limits to the same number leaves only
        // the one for that format in play.
        limits.maxImageBytes = limit;
        limits.maxTextBytes = limit;
        const Reading reading(Contents{{format, data}}, limits);
        QCOMPARE(reading.outcome->reason, reason);
        QCOMPARE(bool(reading.outcome->capture), reason.isEmpty());
    }

    void richTextCountsItsHTML() {
        const QByteArray html = "<b>bold</b> word";
        const Reading reading(Contents{{"text/plain", "bold word"}, {"text/html", html}});
        QCOMPARE(reading.capture().attachments.value("html"), (ClipCapture::Attachment{html, "html"}));
        // Both forms are counted: 9 bytes of plain text and 16 of HTML make 25.
        QCOMPARE(reading.capture().byteCount, 9 + html.size());
        // The hash covers the plain text alone, under the word "text", so the same words copied
        // with or without markup hash alike.
        QCOMPARE(reading.capture().hash, ClipboardReader::hash("text", "bold word"));

        ClipboardReader::Limits limits;
        limits.maxTextBytes = 9; // the HTML is over four times that: plain text only
        // The HTML is now 16 + 30 = 46 bytes, over 4 × 9 = 36, while the plain text fits its limit
        // exactly. Only the markup is dropped, and the change is still captured.
        const Reading plain(Contents{{"text/plain", "bold word"}, {"text/html", html + QByteArray(30, ' ')}},
                            limits);
        QCOMPARE(plain.capture().kind, ClipKind::text);
        QVERIFY(plain.capture().attachments.isEmpty());
    }

    void linkKeepsTheHashOfWhatWasCopied() {
        const Reading reading(Contents{{"text/plain", "  https://example.org/\n"}});
        // Trimming applies to the text shown, not to the hash or the size: 2 spaces, 20 characters
        // of address and a newline make 23 bytes.
        QCOMPARE(reading.capture().hash, ClipboardReader::hash("text", "  https://example.org/\n"));
        QCOMPARE(reading.capture().byteCount, 23);
    }

    // Concealed content is still captured, only flagged. The first marker counts by being there,
    // even with an empty value, whereas KDE's hint counts by its value: "secret" conceals and "no"
    // does not.
    void concealedMarkers_data() {
        QTest::addColumn<Contents>("contents");
        QTest::addColumn<bool>("concealed");
        QTest::newRow("marker") << Contents{{"text/plain", "pw"}, {"org.nspasteboard.ConcealedType", ""}}
                                << true;
        QTest::newRow("KDE's hint") << Contents{{"text/plain", "pw"}, {"x-kde-passwordManagerHint", "secret"}}
                                    << true;
        QTest::newRow("KDE's hint, not secret")
            << Contents{{"text/plain", "pw"}, {"x-kde-passwordManagerHint", "no"}} << false;
        QTest::newRow("plain") << Contents{{"text/plain", "pw"}} << false;
    }
    void concealedMarkers() {
        QFETCH(Contents, contents);
        QFETCH(bool, concealed);
        const Reading reading(contents);
        QCOMPARE(reading.capture().isConcealed, concealed);
    }

    // A source marker is believed only if it names an application in the index. Otherwise the
    // front application stands as the source, and because that one is on the sensitive list here,
    // each refused marker shows up as "sensitive app".
    void sourceIsAnApplicationOfTheIndex_data() {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::newRow("no marker: the front app, sensitive") << QByteArray() << "sensitive app"
                                                             << ""
                                                             << "";
        QTest::newRow("an installed application")
            << QByteArray("org.example.Editor") << QString() << "org.example.Editor"
            << "Editor";
        QTest::newRow("not installed") << QByteArray("org.example.Missing") << "sensitive app"
                                       << ""
                                       << "";
        // This and the following rows wrap the installed name in a path, a file name or a leading
        // dot. None may resolve to the entry, although the name inside them is that of a real one.
        QTest::newRow("a path") << QByteArray("../apps/org.example.Editor") << "sensitive app"
                                << ""
                                << "";
        QTest::newRow("an absolute path")
            << QByteArray("/usr/share/applications/org.example.Editor.desktop") << "sensitive app"
            << ""
            << "";
        QTest::newRow("a hidden name") << QByteArray(".org.example.Editor") << "sensitive app"
                                       << ""
                                       << "";
    }
    void sourceIsAnApplicationOfTheIndex() {
        QFETCH(QByteArray, marker);
        QFETCH(QString, reason);
        QFETCH(QString, source);
        QFETCH(QString, name);
        QTemporaryDir folder;
        QFile entry(folder.filePath("org.example.Editor.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
        // Closing flushes the buffered text, so the index finds a complete entry when it reads the
        // folder.
        entry.close();
        const ApplicationIndex apps({folder.path()});
        Contents contents{{"text/plain", "text"}};
        // Null means no marker at all, which differs from a marker with an empty value; the first
        // row relies on this.
        if (!marker.isNull())
            contents.append({"org.nspasteboard.source", marker});
        ClipboardReader::Limits limits;
        limits.sensitiveApps = {"org.keepassxc.KeePassXC"};
        // The front application is sensitive in every row, so a capture can only come from a
        // marker that replaced it.
        const Reading reading(contents, limits, {"org.keepassxc.KeePassXC", "KeePassXC"}, &apps);
        QCOMPARE(reading.outcome->reason, reason);
        if (!reason.isEmpty())
            return;
        QCOMPARE(reading.capture().sourceBundleID, std::optional(source));
        QCOMPARE(reading.capture().sourceName, std::optional(name));
    }

    void frontApplicationIsTheSource() {
        // No index is passed, so the identifier and the name both have to come from the front
        // application as given.
        const Reading reading(Contents{{"text/plain", "text"}}, {}, {"org.gnome.TextEditor", "Text Editor"});
        QCOMPARE(reading.capture().sourceBundleID, std::optional<QString>("org.gnome.TextEditor"));
        QCOMPARE(reading.capture().sourceName, std::optional<QString>("Text Editor"));
    }

    void isLink_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        QTest::newRow("https") << "https://example.org/path" << true;
        // A mail address has no host part and is still a link, whereas http without a host is not.
        QTest::newRow("mailto") << "mailto:someone@example.org" << true;
        QTest::newRow("space inside") << "https://example.org/a b" << false;
        QTest::newRow("ftp") << "ftp://example.org/" << false;
        QTest::newRow("http without host") << "http:/path" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        // The address before the filler has 20 characters, so 20 + 4076 = 4096 is refused and 20 +
        // 4075 = 4095 is the longest text accepted.
        QTest::newRow("4096 characters") << "https://example.org/" + QString(4076, 'a') << false;
        QTest::newRow("4095 characters") << "https://example.org/" + QString(4075, 'a') << true;
    }
    void isLink() {
        QFETCH(QString, text);
        QFETCH(bool, link);
        QCOMPARE(ClipboardReader::isLink(text), link);
    }

    void hex_data() {
        QTest::addColumn<QList<double>>("components");
        QTest::addColumn<QString>("text");
        // Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
        QTest::newRow("opaque") << QList<double>{1, 0.5, 0, 1} << "#FF8000";
        QTest::newRow("half") << QList<double>{1, 0.5, 0, 0.5} << "#FF8000 50%";
        // An alpha of 0.9995 is 99.95 percent and rounds to 100, so no percentage is written, just
        // as for an opaque colour.
        QTest::newRow("nearly opaque") << QList<double>{0, 0, 1, 0.9995} << "#0000FF";
        // 2 is cut to 1, -1 is raised to 0, and a value that is not a number becomes 0. With only
        // three components the colour counts as opaque.
        QTest::newRow("clamped, not finite") << QList<double>{2, -1, qQNaN()} << "#FF0000";
    }
    void hex() {
        QFETCH(QList<double>, components);
        QFETCH(QString, text);
        QCOMPARE(ClipboardReader::hex(components), text);
    }

    // The kind word and the content are joined without a separator before hashing. Other tests
    // call hash() for their expected values, so this fixed digest is what would reveal a change in
    // the scheme itself.
    void hashIsOfTheKindWordAndTheContent() {
        // printf 'texthello' | sha256sum
        QCOMPARE(ClipboardReader::hash("text", "hello"),
                 QStringLiteral("6ac4e8f0f5c06c895def17c0aab96823e11d8788cd6eb682d1a17025d78a27f1"));
    }
};

BRINDLET_TEST(TestClipboardReader)
#include "tst_ClipboardReader.moc"
