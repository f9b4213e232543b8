// brindlet-feed: makes and edits the release feed, signs archives into it, checks it, and
// compares release records. Exits non-zero on any problem.

#include "core/JSONValue.h"
#include "core/Release/Appcast.h"
#include "core/Release/Ed25519.h"
#include "core/Release/ReleaseRecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>
#include <sys/stat.h>

using namespace brindlet;

namespace {

// 16 MiB, the most that is read into memory from a feed, a notes file, a release record or a key.
// Archives are mapped instead and have no such limit.
constexpr qint64 textLimit = 16 * 1024 * 1024;

// Made at first use and kept until the process ends. Writers finish with Qt::endl, which also
// flushes, so messages appear at once.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Returns the exit code, so a command can end with `return fail(...)`. Helpers that return an
// optional call it only for the message; their callers then return 1 without printing a second
// one.
int fail(const QString& message) {
    err() << "brindlet-feed: " << message << Qt::endl;
    return 1;
}

// An empty result means the message is already printed. A file over the limit gets the same
// message as one that cannot be opened, while an empty file is a success with no bytes.
std::optional<QByteArray> readSmall(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > textLimit) {
        fail(path + QStringLiteral(": cannot be read"));
        return std::nullopt;
    }
    return file.readAll();
}

// QSaveFile writes to a temporary file and puts it in place of the target only in commit(). If
// opening or writing fails, commit() is not reached and the old feed stays whole. The count is
// compared in UTF-8 bytes, which can be more than the text's characters.
bool writeAtomically(const QString& path, const QString& text) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(path + QStringLiteral(": cannot be written: ") + file.errorString());
        return false;
    }
    return true;
}

// The private key never appears in any message.
std::optional<QByteArray> readPrivateKey(const QString& path) {
    QFile file(path);
    struct stat status {};
    // The status is taken from the open handle rather than the path, so type and mode belong to
    // the very file that is read below. Folders, pipes and devices are refused.
    if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode)) {
        fail(path + QStringLiteral(": not a key file"));
        return std::nullopt;
    }
    // The mask covers the rights of the group and of others. Mode 0600 leaves 0 and passes; 0640
    // leaves 0040 and is refused.
    if ((status.st_mode & 0077) != 0) {
        fail(path + QStringLiteral(": others may read this key; allow only its owner (chmod 600)"));
        return std::nullopt;
    }
    // Trimmed because key files often end in a newline, which the strict Base64 decoding below
    // would reject.
    const auto bytes = std::optional<QByteArray>(file.read(textLimit));
    const QByteArray text = bytes->trimmed();
    std::optional<QByteArray> key;
    // Two forms are accepted, told apart by their start. Anything without a PEM header must be
    // Base64 without a stray character and decode to exactly the key's size; otherwise the key
    // stays empty and the check below reports it.
    if (text.startsWith("-----BEGIN"))
        key = Ed25519::privateKeyFromPEM(text);
    else if (auto raw = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
             raw && (*raw).size() == Ed25519::keySize)
        key = *raw;
    // Deriving the public key is the last test that these bytes work as a private key.
    if (!key || !Ed25519::publicKey(*key)) {
        fail(path + QStringLiteral(": not an Ed25519 private key (PEM, or the Base64 of its 32 bytes)"));
        return std::nullopt;
    }
    return key;
}

// The archive's bytes, mapped rather than read.
class MappedFile {
public:
    // An empty file is not mapped, since there is nothing to map, so m_data stays null both then
    // and when mapping fails. isOpen() tells the two apart by the size.
    explicit MappedFile(const QString& path) : m_file(path) {
        if (m_file.open(QIODevice::ReadOnly) && m_file.size() > 0)
            m_data = m_file.map(0, m_file.size());
    }
    bool isOpen() const { return m_file.isOpen() && (m_data || m_file.size() == 0); }
    // The view points into the mapping and is valid only while this object lives.
    QByteArrayView bytes() const { return {reinterpret_cast<const char*>(m_data), qsizetype(m_file.size())}; }
    qint64 size() const { return m_file.size(); }

private:
    QFile m_file;
    uchar* m_data = nullptr;
};

// Decodes the feed as UTF-8. An empty result means that readSmall() has already printed the
// reason.
std::optional<QString> readFeed(const QString& path) {
    const auto bytes = readSmall(path);
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}

int newFeed(const QStringList& arguments) {
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: new FEED TITLE"));
    // An existing file is never replaced here, since an empty feed would wipe out its releases.
    if (QFileInfo::exists(arguments[0]))
        return fail(arguments[0] + QStringLiteral(": already exists"));
    return writeAtomically(arguments[0], Appcast::empty(arguments[1])) ? 0 : 1;
}

// All input is checked and read, and the archive signed, before the feed is written in the last
// step. A failure on the way leaves the feed file as it was.
int add(const QCommandLineParser& parser, const QStringList& arguments) {
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: add FEED ARCHIVE --key FILE --build B --version V --url URL"));
    // A missing option and one given an empty value both read as empty text, so one test covers
    // both.
    for (const char* required : {"key", "build", "version", "url"}) {
        if (parser.value(QString::fromLatin1(required)).isEmpty())
            return fail(QStringLiteral("add needs --") + QString::fromLatin1(required));
    }
    const QUrl url(parser.value(QStringLiteral("url")), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https")
        return fail(QStringLiteral("--url must be an https address"));
    const auto feed = readFeed(arguments[0]);
    // The key is read only if the feed could be, so at most one problem is printed. A key in hand
    // therefore also proves that the feed was read, which the later use of *feed relies on.
    const auto key = feed ? readPrivateKey(parser.value(QStringLiteral("key"))) : std::nullopt;
    if (!key)
        return 1;
    const MappedFile archive(arguments[1]);
    if (!archive.isOpen())
        return fail(arguments[1] + QStringLiteral(": cannot be read"));
    // The signature covers the same mapped file that gives the item its length below, so the two
    // describe one archive.
    const auto signature = Ed25519::sign(archive.bytes(), *key);
    if (!signature)
        return fail(QStringLiteral("the archive could not be signed"));
    AppcastItem item;
    // The build number goes into `version` and the text shown to users into `shortVersion`. With
    // --build 412 --version 1.0 the version is 412, and check() looks the item up by that number.
    item.version = parser.value(QStringLiteral("build"));
    item.shortVersion = parser.value(QStringLiteral("version"));
    item.title = parser.isSet(QStringLiteral("title")) ? parser.value(QStringLiteral("title"))
                                                       : QStringLiteral("Brindlet ") + item.shortVersion;
    // The C locale keeps the names of days and months English whatever the user's language, and
    // +0000 is right because the time is taken in UTC. A date given with --date is used exactly as
    // typed.
    item.pubDate = parser.isSet(QStringLiteral("date"))
                       ? parser.value(QStringLiteral("date"))
                       : QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss +0000"));
    // Fully encoded, so that spaces and non-ASCII characters are written as percent escapes.
    item.url = url.toString(QUrl::FullyEncoded);
    item.length = archive.size();
    item.edSignature = QString::fromLatin1(signature->toBase64());
    if (parser.isSet(QStringLiteral("channel")))
        item.channel = parser.value(QStringLiteral("channel"));
    if (parser.isSet(QStringLiteral("link")))
        item.link = parser.value(QStringLiteral("link"));
    if (parser.isSet(QStringLiteral("informational-below")))
        item.informationalBelow = parser.value(QStringLiteral("informational-below"));
    // Notes are optional, but a named file that cannot be read ends the command rather than adding
    // an item without them.
    if (parser.isSet(QStringLiteral("notes"))) {
        const auto notes = readSmall(parser.value(QStringLiteral("notes")));
        if (!notes)
            return 1;
        item.releaseNotes = QString::fromUtf8(*notes);
    }
    const auto result = Appcast::adding(item, *feed);
    if (!result)
        return fail(result.error().description());
    return writeAtomically(arguments[0], *result) ? 0 : 1;
}

// Like notes(), reads the whole feed, has Appcast make the changed text, and writes the file only
// if that succeeded. An error from Appcast is printed and leaves the feed as it was.
int publish(const QStringList& arguments) {
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: publish FEED BUILD"));
    const auto feed = readFeed(arguments[0]);
    if (!feed)
        return 1;
    const auto result = Appcast::publishing(arguments[1], *feed);
    if (!result)
        return fail(result.error().description());
    return writeAtomically(arguments[0], *result) ? 0 : 1;
}

int notes(const QStringList& arguments) {
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: notes FEED BUILD NOTES-FILE"));
    const auto feed = readFeed(arguments[0]);
    // The notes file is read only after the feed, and the single test below covers the failure of
    // either.
    const auto text = feed ? readSmall(arguments[2]) : std::nullopt;
    if (!text)
        return 1;
    const auto result = Appcast::replacingNotes(arguments[1], QString::fromUtf8(*text), *feed);
    if (!result)
        return fail(result.error().description());
    return writeAtomically(arguments[0], *result) ? 0 : 1;
}

// Gathers the problems it finds instead of stopping at the first, so one run shows them together.
// Only wrong usage or a feed that cannot be read or parsed ends it early.
int check(const QCommandLineParser& parser, const QStringList& arguments) {
    if (arguments.size() != 1)
        return fail(QStringLiteral("usage: check FEED [--public-key KEY --build B --archive FILE]"));
    const auto feed = readFeed(arguments[0]);
    if (!feed)
        return 1;
    const auto items = Appcast::items(*feed);
    if (!items)
        return fail(items.error().description());
    QStringList problems = Appcast::orderProblems(*items);
    for (const AppcastItem& item : *items) {
        if (QUrl(item.url).scheme() != u"https")
            problems << QStringLiteral("Build ") + item.version +
                            QStringLiteral(" is not offered over https");
    }
    // This part runs only when --archive is given; --build then picks the item and --public-key
    // supplies the key.
    if (parser.isSet(QStringLiteral("archive"))) {
        const QString build = parser.value(QStringLiteral("build"));
        const auto found = std::find_if(items->cbegin(), items->cend(),
                                        [&build](const AppcastItem& item) { return item.version == build; });
        const MappedFile archive(parser.value(QStringLiteral("archive")));
        // The order matters: the item must be found before its length is used, and the archive
        // must be open before its bytes are. The length is compared before the signature, since it
        // costs nothing while the signature needs the whole archive.
        if (found == items->cend())
            problems << AppcastProblem{AppcastProblem::Kind::notListed, build}.description();
        else if (!archive.isOpen())
            problems << parser.value(QStringLiteral("archive")) + QStringLiteral(": cannot be read");
        else if (archive.size() != found->length ||
                 !Appcast::signatureIsValid(found->edSignature, archive.bytes(),
                                            parser.value(QStringLiteral("public-key"))))
            problems << QStringLiteral("The archive of build ") + build +
                            QStringLiteral(" does not match its length and signature");
    }
    // Problems go to stderr and the summary to stdout, so a script can tell them apart as well as
    // by the exit code.
    for (const QString& problem : problems)
        err() << problem << Qt::endl;
    if (problems.isEmpty())
        out() << items->size() << " items, in order" << Qt::endl;
    return problems.isEmpty() ? 0 : 1;
}

// Goes from bytes to JSON to a record. Each step prints its own message with the path, so callers
// need only test for an empty result.
std::optional<ReleaseRecord> readRecord(const QString& path) {
    const auto bytes = readSmall(path);
    if (!bytes)
        return std::nullopt;
    const auto json = JSONValue::decode(*bytes);
    if (!json) {
        fail(path + QStringLiteral(": ") + JSONValue::description(json.error()));
        return std::nullopt;
    }
    const auto record = ReleaseRecord::fromJson(*json);
    if (!record) {
        fail(path + QStringLiteral(": ") + record.error());
        return std::nullopt;
    }
    return *record;
}

// The first file describes the running release and the second the one offered to it; swapping them
// asks about the opposite update. Prints nothing when there are no problems, so the exit code is
// the answer.
int record(const QStringList& arguments) {
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: record RUNNING.json OFFERED.json"));
    const auto from = readRecord(arguments[0]);
    const auto to = from ? readRecord(arguments[1]) : std::nullopt;
    if (!to)
        return 1;
    const QStringList problems = ReleaseRecord::updateProblems(*from, *to);
    for (const QString& problem : problems)
        err() << problem << Qt::endl;
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes and checks Brindlet's release feed.\n"
        "  new FEED TITLE\n"
        "  add FEED ARCHIVE --key FILE --build B --version V --url URL [--channel test] [--notes FILE]\n"
        "  publish FEED BUILD\n"
        "  notes FEED BUILD NOTES-FILE\n"
        "  check FEED [--public-key KEY --build B --archive FILE]\n"
        "  record RUNNING.json OFFERED.json"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("new, add, publish, notes, check or record"));
    // One set of options is shared by the commands, and each command reads only those it uses. The
    // value name makes the parser expect a value after each option.
    for (const auto& [name, about] : std::initializer_list<std::pair<const char*, const char*>>{
             {"key", "private key file (mode 0600): PEM, or the Base64 of its 32 bytes"},
             {"build", "the build number"},
             {"version", "the version shown to users"},
             {"url", "the archive's https address"},
             {"title", "the item's title"},
             {"date", "the publication date"},
             {"channel", "the channel, such as test"},
             {"notes", "a file of release notes (HTML)"},
             {"link", "the release's web page"},
             {"informational-below", "informational for copies below this version"},
             {"public-key", "the Base64 public key to check against"},
             {"archive", "an archive to check against its item"},
         })
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(about),
                                            QStringLiteral("value")));
    // Handles --help and unknown options itself by printing and ending the process, so the code
    // below runs only for a line that could be parsed.
    parser.process(application);
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return fail(QStringLiteral("no command; see --help"));
    // Taking the command off the list leaves each command to count only its own arguments: `new
    // FEED TITLE` arrives in newFeed() as two.
    const QString command = arguments.takeFirst();
    if (command == u"new")
        return newFeed(arguments);
    if (command == u"add")
        return add(parser, arguments);
    if (command == u"publish")
        return publish(arguments);
    if (command == u"notes")
        return notes(arguments);
    if (command == u"check")
        return check(parser, arguments);
    if (command == u"record")
        return record(arguments);
    return fail(QStringLiteral("unknown command: ") + command);
}
