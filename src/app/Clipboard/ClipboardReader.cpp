/*
 * Reads the offered formats through one session, whose reads share a deadline and a time-out flag.
 * File paths, the source named by the contents and the password manager's hint come first; source
 * and hint go to the rules, and a skip ends the look before any picture, colour or text is
 * fetched. After that the first match in the order files, picture, colour, text makes the capture.
 * A time-out at any point makes the whole look yield nothing, whatever was read until then.
 */
#include "app/Clipboard/ClipboardReader.h"

#include "core/Clipboard/PasteboardRules.h"
#include "core/Log.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Files/NativePath.h"
#include "platform/Pasteboard/Pasteboard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QUrl>
#include <cmath>
#include <cstring>

namespace brindlet {

namespace {

const QString plainType = QStringLiteral("text/plain");
const QString htmlType = QStringLiteral("text/html");
const QString pngType = QStringLiteral("image/png");
const QString colorType = QStringLiteral("application/x-color");
const QString uriListType = QStringLiteral("text/uri-list");
const QString gnomeFilesType = QStringLiteral("x-special/gnome-copied-files");

// The reads of one look; the first time-out ends it.
struct Session {
    // Pasteboard and formats are borrowed, so a session must not outlive the call that made it.
    Pasteboard& pasteboard;
    const QStringList& formats;
    QDeadlineTimer deadline;
    bool timedOut = false;

    bool offers(const QString& format) const { return formats.contains(format); }

    std::expected<QByteArray, PasteboardError> data(const QString& format, qint64 maxBytes = -1) {
        // After one time-out the later reads fail at once without asking the owner again. Other
        // errors, such as data that is too large, do not set the flag, so another format can still
        // be tried.
        if (timedOut)
            return std::unexpected(PasteboardError::timedOut);
        auto data = pasteboard.data(format, deadline, maxBytes);
        if (!data && data.error() == PasteboardError::timedOut) {
            timedOut = true;
            qCWarning(Log::clipboard)
                << "Gave up reading the clipboard: its owner did not send" << format << "in time";
        }
        return data;
    }
};

// Keeps local files only. Trimming removes the carriage return that is left when CRLF lines are
// split at the line feed, and lines starting with "#" are comments in a URI list. A list with
// nothing but web addresses gives no paths, so read() goes on to the other kinds.
QStringList pathsOfURIs(const QList<QByteArray>& lines) {
    QStringList paths;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << NativePath::fromUrl(url);
    }
    return paths;
}

// Falls back to GNOME's format when the URI list is missing, unreadable or without local files. An
// empty result can also come from a time-out, so callers check the session's flag before they
// trust it.
QStringList filePathsIn(Session& session) {
    if (session.offers(uriListType)) {
        if (const auto list = session.data(uriListType)) {
            const QStringList paths = pathsOfURIs(list->split('\n'));
            if (!paths.isEmpty())
                return paths;
        }
    }
    if (session.offers(gnomeFilesType) && !session.timedOut) {
        // "copy" or "cut", then one URI a line.
        if (const auto list = session.data(gnomeFilesType)) {
            QList<QByteArray> lines = list->split('\n');
            if (!lines.isEmpty())
                lines.removeFirst();
            return pathsOfURIs(lines);
        }
    }
    return {};
}

// The source the contents name, when it is an application of the index.
std::optional<DesktopEntry> namedSource(Session& session, const ApplicationIndex* apps) {
    // The contents can claim any source, so the claim counts only if it is a valid identifier that
    // the index knows. Otherwise read() uses the application in front.
    if (!apps || !session.offers(PasteboardRules::sourceType))
        return std::nullopt;
    const auto marker = session.data(PasteboardRules::sourceType, 1024);
    if (!marker)
        return std::nullopt;
    const QString id = QString::fromUtf8(*marker).trimmed();
    if (!ApplicationIndex::isValidID(id))
        return std::nullopt;
    return apps->entry(id);
}

QString imageText(const std::optional<PixelSize>& size) {
    if (size)
        //: The text of an image clip: its size in pixels
        return QCoreApplication::translate("ClipboardReader", "Image %1 × %2")
            .arg(size->width)
            .arg(size->height);
    //: The text of an image clip whose size is unknown
    return QCoreApplication::translate("ClipboardReader", "Image");
}

// The first picture format offered: PNG, else another that Qt can read.
std::optional<QString> pictureFormat(const QStringList& formats) {
    if (formats.contains(pngType))
        return pngType;
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    // Among the other formats the order of the offer decides: with BMP offered before JPEG and
    // both readable, BMP is taken.
    for (const QString& format : formats) {
        if (format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1()))
            return format;
    }
    return std::nullopt;
}

// Keeps the picture as PNG whatever it came in, so the hash and the byte count refer to PNG data.
// Data that is PNG already is kept byte for byte.
ClipboardReader::Outcome readPicture(Session& session, const QString& format,
                                     const ClipboardReader::Limits& limits, ClipCapture capture) {
    const auto data = session.data(format, limits.maxImageBytes);
    if (!data) {
        if (data.error() == PasteboardError::tooLarge)
            return ClipboardReader::Outcome::skipped(QStringLiteral("image too large"));
        // A time-out ends here too; read() then sees the session's flag and drops this outcome.
        return ClipboardReader::Outcome::skipped(QStringLiteral("unreadable image"));
    }
    QByteArray png = *data;
    if (format != pngType) {
        const QImage image = QImage::fromData(*data);
        if (image.isNull())
            return ClipboardReader::Outcome::skipped(QStringLiteral("unreadable image"));
        // The buffer writes from the start of the array without shortening it, so old bytes would
        // stay behind a smaller PNG.
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return ClipboardReader::Outcome::skipped(QStringLiteral("unreadable image"));
        // Checked again because the conversion can enlarge the data: a JPEG well under the limit
        // may exceed it as a PNG.
        if (png.size() > limits.maxImageBytes)
            return ClipboardReader::Outcome::skipped(QStringLiteral("image too large"));
    }
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    // If the size cannot be read the clip is still kept, with no image size and the plain text
    // "Image".
    const QSize size = reader.size();
    capture.kind = ClipKind::image;
    capture.attachments.insert(QStringLiteral("image"), {png, QStringLiteral("png")});
    capture.byteCount = png.size();
    if (size.isValid())
        capture.imageSize = PixelSize{size.width(), size.height()};
    capture.text = imageText(capture.imageSize);
    capture.hash = ClipboardReader::hash(QStringLiteral("image"), png);
    return ClipboardReader::Outcome::captured(std::move(capture));
}

// GTK's and Qt's colour: red, green, blue and alpha as four 16-bit numbers.
std::optional<QList<double>> colorIn(Session& session) {
    if (!session.offers(colorType))
        return std::nullopt;
    const auto data = session.data(colorType, 64);
    // Only exactly eight bytes are accepted, read in the machine's own byte order. The values
    // 65535, 32768, 0, 65535 give 1.0, about 0.5, 0.0 and 1.0.
    if (!data || data->size() != 4 * int(sizeof(quint16)))
        return std::nullopt;
    quint16 rgba[4];
    std::memcpy(rgba, data->constData(), sizeof rgba);
    return QList<double>{rgba[0] / 65535.0, rgba[1] / 65535.0, rgba[2] / 65535.0, rgba[3] / 65535.0};
}

QString textOfHtml(const QByteArray& html) {
    // The decoder follows the character set that the HTML declares; when Qt has none for it, the
    // bytes are read as UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    const QString markup = decoder.isValid() ? decoder.decode(html) : QString::fromUtf8(html);
    return QTextDocumentFragment::fromHtml(markup).toPlainText();
}

ClipboardReader::Outcome readText(Session& session, const ClipboardReader::Limits& limits,
                                  ClipCapture capture) {
    // With the default limit of 1048576 bytes the HTML may take 4194304. Text drawn from it must
    // still keep to the plain limit further down.
    const qint64 maxRich = 4 * limits.maxTextBytes;
    std::optional<QByteArray> plain;
    bool plainTooLarge = false;
    if (session.offers(plainType)) {
        const auto data = session.data(plainType, limits.maxTextBytes);
        if (data)
            plain = *data;
        plainTooLarge = !data && data.error() == PasteboardError::tooLarge;
    }
    std::optional<QByteArray> html;
    bool htmlTooLarge = false;
    // Plain text that is too large settles the outcome, so the HTML is not fetched for nothing.
    if (session.offers(htmlType) && !plainTooLarge) {
        const auto data = session.data(htmlType, maxRich);
        if (data)
            html = *data;
        htmlTooLarge = !data && data.error() == PasteboardError::tooLarge;
    }
    if (plainTooLarge)
        return ClipboardReader::Outcome::skipped(QStringLiteral("text too large"));

    QString text;
    // Plain text is preferred and HTML supplies the words only when there is none. If plain text
    // was read, HTML that is too large or unreadable is left out and the clip is kept without it.
    if (plain) {
        text = QString::fromUtf8(*plain);
    } else {
        if (htmlTooLarge)
            return ClipboardReader::Outcome::skipped(QStringLiteral("rich text too large"));
        if (!html)
            return ClipboardReader::Outcome::skipped(QStringLiteral("no text"));
        text = textOfHtml(*html);
    }
    // Measured after decoding, since the size can grow: a single invalid byte becomes the
    // replacement character, which takes three bytes in UTF-8.
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return ClipboardReader::Outcome::skipped(QStringLiteral("no text"));
    if (utf8.size() > limits.maxTextBytes)
        return ClipboardReader::Outcome::skipped(QStringLiteral("text too large"));

    capture.text = text;
    capture.byteCount = utf8.size();
    // Taken from the words alone, before trimming and without the HTML. A rich and a plain copy of
    // the same words therefore share a hash, and the service's hash of a favourite's text can
    // match either.
    capture.hash = ClipboardReader::hash(QStringLiteral("text"), utf8);
    const QString trimmed = text.trimmed();
    if (ClipboardReader::isLink(trimmed)) {
        capture.kind = ClipKind::link;
        capture.text = trimmed;
    } else if (html) {
        capture.kind = ClipKind::richText;
        capture.attachments.insert(QStringLiteral("html"), {*html, QStringLiteral("html")});
        // Both forms count: 200 bytes of text with 1000 bytes of HTML make 1200.
        capture.byteCount += html->size();
    }
    return ClipboardReader::Outcome::captured(std::move(capture));
}

} // namespace

std::optional<ClipboardReader::Outcome>
ClipboardReader::read(Pasteboard& pasteboard, const QStringList& formats, const Limits& limits,
                      const Frontmost& frontmost, const ApplicationIndex* apps, QDeadlineTimer deadline,
                      const QDateTime& now) {
    Session session{pasteboard, formats, deadline};
    const QStringList files = filePathsIn(session);
    const std::optional<DesktopEntry> named = namedSource(session, apps);
    std::optional<QByteArray> hint;
    if (session.offers(PasteboardRules::passwordManagerHintType)) {
        if (const auto data = session.data(PasteboardRules::passwordManagerHintType, 1024))
            hint = *data;
    }
    // Without this the rules would judge contents whose hint never arrived as if they had none.
    if (session.timedOut)
        return std::nullopt;

    // A source confirmed by the index goes before the application in front, for the rules as well
    // as for the clip's label.
    const std::optional<QString> source = named ? std::optional(named->id) : frontmost.id;
    const PasteboardRules::Verdict verdict =
        PasteboardRules::verdict(formats, source, limits.sensitiveApps, hint);
    if (verdict.kind() == PasteboardRules::Verdict::Kind::skip)
        return Outcome::skipped(verdict.reason());

    ClipCapture capture;
    capture.sourceBundleID = source;
    capture.sourceName = named ? std::optional(named->name) : frontmost.name;
    capture.isConcealed = verdict.kind() == PasteboardRules::Verdict::Kind::keepConcealed;
    capture.date = now;

    Outcome outcome;
    // The order matters when contents offer several kinds: a picture that comes with text is kept
    // as a picture, and its text is not read.
    if (!files.isEmpty()) {
        capture.kind = ClipKind::files;
        capture.text = files.join(QLatin1Char('\n'));
        const QByteArray utf8 = capture.text.toUtf8();
        capture.byteCount = utf8.size();
        capture.hash = hash(QStringLiteral("files"), utf8);
        outcome = Outcome::captured(std::move(capture));
    } else if (const std::optional<QString> picture = pictureFormat(formats)) {
        outcome = readPicture(session, *picture, limits, std::move(capture));
    } else if (const std::optional<QList<double>> color = colorIn(session)) {
        capture.kind = ClipKind::color;
        capture.color = color;
        capture.text = hex(*color);
        capture.byteCount = 16;
        // Hashes the written form, so colours that round to the same text count as equal: a red of
        // 32768 and one of 32800 both give 80.
        capture.hash = hash(QStringLiteral("color"), capture.text.toUtf8());
        outcome = Outcome::captured(std::move(capture));
    } else {
        outcome = readText(session, limits, std::move(capture));
    }
    // What was read before a time-out may be incomplete, such as text whose HTML did not arrive,
    // so it is dropped rather than kept.
    if (session.timedOut)
        return std::nullopt;
    return outcome;
}

// Applies no rules and makes no capture. An empty list means that no local file was found, while a
// missing one means a time-out.
std::optional<QStringList> ClipboardReader::filePaths(Pasteboard& pasteboard, const QStringList& formats,
                                                      QDeadlineTimer deadline) {
    Session session{pasteboard, formats, deadline};
    QStringList paths = filePathsIn(session);
    if (session.timedOut)
        return std::nullopt;
    return paths;
}

QString ClipboardReader::hash(const QString& kindWord, const QByteArray& content) {
    QCryptographicHash sha(QCryptographicHash::Sha256);
    // The kind word keeps equal content of different kinds apart: a path copied as a file and the
    // same path copied as text get different hashes. Changing a word would stop new copies from
    // matching the clips already held.
    sha.addData(kindWord.toUtf8());
    sha.addData(content);
    return QString::fromLatin1(sha.result().toHex());
}

bool ClipboardReader::isLink(const QString& text) {
    // White space at the ends counts too, so callers trim first.
    for (const QChar c : text) {
        if (c.isSpace())
            return false;
    }
    // The length in UTF-16 units is at least the number of graphemes, so shorter text needs no
    // count. An address of 5000 units made of 2500 two-unit characters would still pass.
    if (text.size() >= 4096) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        int count = 0;
        while (graphemes.toNextBoundary() > 0)
            ++count;
        if (count >= 4096)
            return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("mailto");
}

QString ClipboardReader::hex(const QList<double>& components) {
    // Keeps the rounded value within 0 to 255: 1.2 counts as 1.0, and a value that is not a number
    // as 0.
    const auto clamped = [](double value) {
        return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    };
    QString text = QStringLiteral("#");
    for (qsizetype i = 0; i < std::min<qsizetype>(3, components.size()); ++i)
        text += QStringLiteral("%1")
                    .arg(int(std::round(clamped(components[i]) * 255)), 2, 16, QLatin1Char('0'))
                    .toUpper();
    // Three components count as opaque, and so does an alpha within a thousandth of 1. The
    // components 1.0, 0.5, 0.0, 0.5 give "#FF8000 50%".
    if (components.size() > 3) {
        const double alpha = clamped(components[3]);
        if (alpha < 0.999)
            text += QStringLiteral(" %1%").arg(int(std::round(alpha * 100)));
    }
    return text;
}

} // namespace brindlet
