/*
 * Turns the Exec value of a desktop entry into argument lists that can be started directly.
 * entryKeys reads the raw values, value undoes the string escapes, split then undoes the quoting,
 * and commands replaces the percent codes. The order matters: codes are expanded after splitting,
 * so a file name with spaces or quotes stays within one argument. Nothing is kept between calls,
 * and execOf and nameOf each read the file anew.
 */
#include "platform/HandOff/DesktopExec.h"

#include <QFile>

namespace brindlet::DesktopExec {
namespace {

// The general escapes of string values: \s \n \t \r \\.
QString unescapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // Both characters are consumed at once, so the second of two backslashes cannot start
        // another escape: a raw \\n becomes a backslash and an n, not a line break.
        const QChar next = value[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else
            out += next;
    }
    return out;
}

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

std::optional<QStringList> split(const QString& exec) {
    QStringList arguments;
    QString current;
    // Tracked apart from the text in current, so that "" yields an empty argument while a run of
    // spaces yields none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                // The closing quote does not end the argument, only a space, a tab or the end of
                // the line does: a"b c"d is the single argument ab cd.
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 == exec.size())
                    return std::nullopt;
                const QChar next = exec[++i];
                // Inside quotes just these four characters may be escaped: "a\$b" gives a$b, while
                // "a\nb" makes the whole line malformed.
                if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                    return std::nullopt;
                current += next;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    // A blank line counts as malformed too, so a list that is returned holds at least one
    // argument.
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

std::optional<QList<QStringList>> commands(const QString& exec, const QList<QUrl>& urls, const QString& name,
                                           const QString& entryPath) {
    const std::optional<QStringList> arguments = split(exec);
    if (!arguments)
        return std::nullopt;
    bool takesList = false;
    bool takesOne = false;
    for (const QString& argument : *arguments) {
        // The list codes count only as a whole argument, whereas %f and %u are also found inside a
        // longer one such as --file=%f.
        takesList = takesList || argument == u"%F" || argument == u"%U";
        takesOne = takesOne || argument.contains(u"%f") || argument.contains(u"%u");
    }

    // Expands one command line for the given URLs (all of them, one, or none).
    const auto expand = [&](const QList<QUrl>& given) -> QStringList {
        QStringList out;
        for (const QString& argument : *arguments) {
            if (argument == u"%F" || argument == u"%U") {
                for (const QUrl& url : given) {
                    // localPath is empty for an address that is not a file, so %F leaves it out
                    // where %U would pass it on.
                    const QString value = argument == u"%F" ? localPath(url) : url.toString();
                    if (!value.isEmpty())
                        out.append(value);
                }
                continue;
            }
            if (argument == u"%i" || argument == u"%d" || argument == u"%D" || argument == u"%n" ||
                argument == u"%N" || argument == u"%v" || argument == u"%m")
                continue; // no icon to give; the deprecated codes are removed
            QString value;
            bool dropped = false;
            for (qsizetype i = 0; i < argument.size(); ++i) {
                // A percent sign at the end of the argument has no code after it and is kept, so
                // 100% stays 100%.
                if (argument[i] != u'%' || i + 1 == argument.size()) {
                    value += argument[i];
                    continue;
                }
                const QChar code = argument[++i];
                if (code == u'%') {
                    value += u'%';
                } else if (code == u'f' || code == u'u') {
                    const QString item = given.isEmpty() ? QString()
                                         : code == u'f'  ? localPath(given.front())
                                                         : given.front().toString();
                    // The size test tells a bare code from an embedded one: without a usable item,
                    // %f drops its argument, while --file=%f stays as --file=.
                    dropped = dropped || (item.isEmpty() && argument.size() == 2);
                    value += item;
                } else if (code == u'c') {
                    value += name;
                } else if (code == u'k') {
                    value += entryPath;
                }
                // Any other code expands to nothing.
            }
            if (!dropped)
                out.append(value);
        }
        return out;
    };

    QList<QStringList> lines;
    // Three URLs give three lines for a command with %f, but one line for a command with %F or
    // with no file code. When both kinds occur the list code decides, and %f then takes the first
    // URL. No URLs still give one line, so the application can be started with nothing to open.
    if (takesList || !takesOne || urls.size() <= 1) {
        lines.append(expand(urls));
    } else {
        for (const QUrl& url : urls)
            lines.append(expand({url}));
    }
    return lines;
}

QHash<QString, QString> entryKeys(const QString& desktopFilePath) {
    QHash<QString, QString> keys;
    QFile file(desktopFilePath);
    // A file that cannot be opened looks like one without keys, so execOf answers nothing and
    // nameOf an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Each group header sets the flag anew, so an Exec in a [Desktop Action ...] group is
            // not mistaken for the main one.
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // An equals sign at position 0 would mean an empty key. A translated key such as Name[de]
        // is kept under that full name and does not compete with Name.
        if (!inEntry || line.startsWith(u'#') || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

std::optional<QString> value(const QHash<QString, QString>& keys, const QString& key) {
    const auto found = keys.constFind(key);
    if (found == keys.constEnd())
        return std::nullopt;
    return unescapeValue(*found);
}

std::optional<QString> execOf(const QString& desktopFilePath) {
    return value(entryKeys(desktopFilePath), QStringLiteral("Exec"));
}

QString nameOf(const QString& desktopFilePath) {
    return value(entryKeys(desktopFilePath), QStringLiteral("Name")).value_or(QString());
}

} // namespace brindlet::DesktopExec
