/*
 * Decides from tar's own listing, before anything is unpacked, whether an archive may be used.
 * Each line gives a type letter and a C-quoted name, and for links a second quoted name after a
 * fixed separator. The names are unquoted and then followed component by component, without
 * touching the disk. The first line that cannot be read or is refused ends the check with its
 * reason, and an empty listing passes.
 */
#include "app/Feedback/ArchiveListing.h"

#include <QStringList>
#include <optional>

namespace brindlet {
namespace {

// A C-quoted string starting at `at` (on its opening quote); `at` ends after the closing quote.
std::optional<QString> unquote(const QByteArray& line, qsizetype& at) {
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    QByteArray bytes;
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return QString::fromUtf8(bytes);
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++at >= line.size())
            return std::nullopt;
        c = line[at];
        if (c >= '0' && c <= '7') {
            int value = 0;
            int digits = 0;
            // Up to three octal digits make one byte: \303 gives 3*64 + 0*8 + 3 = 195. Bytes are
            // gathered and read as UTF-8 only at the closing quote, because one letter may span
            // several escapes.
            for (; digits < 3 && at < line.size() && line[at] >= '0' && line[at] <= '7'; ++digits, ++at)
                value = value * 8 + (line[at] - '0');
            // The digit loop stops one past the last digit; stepping back lets the outer loop's
            // own step land on the next character.
            --at;
            bytes += char(value);
            continue;
        }
        static constexpr std::pair<char, char> escapes[] = {
            {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
        // A character without an entry in the table stands for itself, which covers the escaped
        // quote and backslash.
        char plain = c;
        for (const auto& [letter, value] : escapes) {
            if (c == letter)
                plain = value;
        }
        bytes += plain;
    }
    return std::nullopt;
}

// The components of a relative path after "." is dropped; nothing when it leaves its root.
std::optional<QStringList> inside(const QStringList& base, const QString& path) {
    QStringList parts = base;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts;
}

// Whole components are compared, so "a..b" passes while "a/../b" is refused, even though it would
// end inside.
bool safeName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(u'/') && !name.split(u'/').contains(u".."_qs);
}

} // namespace

// The check depends on the C quoting: it puts names in double quotes and writes a line break in a
// name as an escape, so one member stays on one line.
QStringList ArchiveListing::listArguments(const QString& archive) {
    return {QStringLiteral("--list"),
            QStringLiteral("--verbose"),
            QStringLiteral("--gzip"),
            QStringLiteral("--numeric-owner"),
            QStringLiteral("--quoting-style=c"),
            QStringLiteral("--file"),
            archive};
}

std::expected<void, QString> ArchiveListing::check(const QByteArray& listing) {
    for (const QByteArray& line : listing.split('\n')) {
        if (line.isEmpty())
            continue;
        const char type = line[0];
        qsizetype at = line.indexOf('"');
        const auto name = at < 0 ? std::nullopt : unquote(line, at);
        if (!name)
            return std::unexpected(tr("The update's list of files cannot be read."));
        if (!safeName(*name))
            return std::unexpected(tr("The update holds a file outside its folder: %1").arg(*name));
        if (type == '-' || type == 'd')
            continue;
        const QByteArray rest = line.mid(at);
        const bool symbolic = type == 'l' && rest.startsWith(" -> ");
        const bool hard = type == 'h' && rest.startsWith(" link to ");
        if (!symbolic && !hard)
            return std::unexpected(
                tr("The update holds something other than files and folders: %1").arg(*name));
        // If no second quote follows, the index is -1 and reading starts at the name's closing
        // quote, finds no end and fails as unreadable.
        qsizetype targetAt = at + rest.indexOf('"');
        const auto target = unquote(line, targetAt);
        if (!target)
            return std::unexpected(tr("The update's list of files cannot be read."));
        // A hard link names another member; a symbolic link is read from the link's own folder.
        QStringList base;
        if (symbolic) {
            // The name has passed safeName, so it holds no ".." and this always has a value. For
            // the link "a/b/link" the base becomes a, b: the target "../c" resolves to a/c, while
            // "../../../c" runs out of folders and is refused.
            base = *inside({}, *name);
            if (!base.isEmpty())
                base.removeLast();
        }
        if (target->startsWith(u'/') || !inside(base, *target) || (hard && !safeName(*target)))
            return std::unexpected(
                tr("The update holds a link that leads outside its folder: %1").arg(*name));
    }
    return {};
}

} // namespace brindlet
