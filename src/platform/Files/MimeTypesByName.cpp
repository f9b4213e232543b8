#include "platform/Files/MimeTypesByName.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

namespace brindlet {

namespace {

// Beyond this the cache is emptied: names with dots far inside them ("Scan 12.05.2024 at 10.30.pdf")
// make a key each.
constexpr qsizetype cacheLimit = 8192;

bool isWildcard(QChar c) {
    return c == u'*' || c == u'?' || c == u'[';
}

// The literal runs of a glob, in order, and whether it starts and ends with one; nothing for a glob
// whose brackets do not close.
struct Runs {
    QStringList runs;
    bool literalStart = false;
    bool literalEnd = false;
};

std::optional<Runs> runsOf(const QString& glob) {
    Runs result;
    QString run;
    qsizetype i = 0;
    while (i < glob.size()) {
        const QChar c = glob.at(i);
        if (!isWildcard(c)) {
            run += c;
            ++i;
            continue;
        }
        if (!run.isEmpty()) {
            result.literalStart = result.literalStart || (result.runs.isEmpty() && run.size() == i);
            result.runs.append(run);
            run.clear();
        }
        if (c == u'[') {
            // A "]" right after "[" or "[!" belongs to the set.
            qsizetype close = i + 1;
            if (close < glob.size() && glob.at(close) == u'!')
                ++close;
            close = glob.indexOf(u']', close + 1);
            if (close < 0)
                return std::nullopt;
            i = close + 1;
        } else {
            ++i;
        }
    }
    if (!run.isEmpty()) {
        result.literalStart = result.literalStart || (result.runs.isEmpty() && run.size() == glob.size());
        result.literalEnd = true;
        result.runs.append(run);
    }
    return result;
}

// How many characters of a name the glob after "*" spans, when it is fixed: "[1-9]" and "?" span one.
std::optional<qsizetype> fixedSpan(QStringView glob) {
    qsizetype span = 0;
    for (qsizetype i = 0; i < glob.size(); ++i, ++span) {
        if (glob.at(i) == u'*')
            return std::nullopt;
        if (glob.at(i) == u'[') {
            qsizetype close = i + 1;
            if (close < glob.size() && glob.at(close) == u'!')
                ++close;
            close = glob.indexOf(u']', close + 1);
            if (close < 0)
                return std::nullopt;
            i = close;
        }
    }
    return span;
}

} // namespace

bool MimeTypesByName::Screen::mayMatch(const QString& lowerName) const {
    return lowerName.startsWith(head) && lowerName.endsWith(tail) && lowerName.contains(middle);
}

MimeTypesByName::MimeTypesByName() {
    const QStringList folders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime"), QStandardPaths::LocateDirectory);
    m_usable = !folders.isEmpty();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const bool hasCache = dir.exists(QStringLiteral("mime.cache"));
        const bool hasPackages = dir.exists(QStringLiteral("packages"));
        if (!hasCache && !hasPackages)
            continue;
        // The database reads this folder's types from files we do not read: nothing can be cached.
        if (!hasCache || !dir.exists(QStringLiteral("globs2"))) {
            m_usable = false;
            break;
        }
        readGlobs(dir.filePath(QStringLiteral("globs2")));
    }
}

MimeTypesByName& MimeTypesByName::shared() {
    static MimeTypesByName types;
    return types;
}

void MimeTypesByName::readGlobs(const QString& file) {
    QFile globs(file);
    if (!globs.open(QIODevice::ReadOnly)) {
        m_usable = false;
        return;
    }
    // "weight:type:glob[:flags]"; a glob holding ":" is taken both whole and cut at its last one.
    while (!globs.atEnd()) {
        const QString line = QString::fromUtf8(globs.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u':');
        if (fields.size() < 3)
            continue;
        addGlob(fields.at(2));
        if (fields.size() > 3)
            addGlob(fields.mid(2).join(u':'));
    }
}

void MimeTypesByName::addGlob(const QString& glob) {
    const QString lower = glob.toLower();
    if (lower.isEmpty())
        return;
    if (std::none_of(lower.cbegin(), lower.cend(), isWildcard)) {
        m_literals.insert(lower);
        return;
    }
    if (lower.startsWith(QLatin1String("*."))) {
        if (const auto span = fixedSpan(QStringView(lower).mid(1))) {
            m_longestEnding = std::max(m_longestEnding, *span);
            return;
        }
    }
    const auto runs = runsOf(lower);
    Screen screen;
    if (runs && !runs->runs.isEmpty()) {
        if (runs->literalStart)
            screen.head = runs->runs.first();
        if (runs->literalEnd)
            screen.tail = runs->runs.last();
        screen.middle =
            *std::max_element(runs->runs.cbegin(), runs->runs.cend(),
                              [](const QString& a, const QString& b) { return a.size() < b.size(); });
    }
    if (!screen.head.isEmpty())
        m_byHead[screen.head.front()].append(screen);
    else if (!screen.tail.isEmpty())
        m_byTail[screen.tail.back()].append(screen);
    else
        m_others.append(screen);
}

bool MimeTypesByName::mayMatchOther(const QString& lowerName) const {
    if (m_literals.contains(lowerName))
        return true;
    const auto matches = [&](const QList<Screen>& screens) {
        return std::any_of(screens.cbegin(), screens.cend(),
                           [&](const Screen& screen) { return screen.mayMatch(lowerName); });
    };
    return matches(m_byHead.value(lowerName.front())) || matches(m_byTail.value(lowerName.back())) ||
           matches(m_others);
}

std::optional<QString> MimeTypesByName::keyOf(const QString& name) const {
    if (!m_usable || name.isEmpty())
        return std::nullopt;
    if (mayMatchOther(name.toLower()))
        return std::nullopt;
    // Every "*.ext" glob that can match starts at a dot within the last characters the longest spans;
    // the characters before that dot decide nothing. A name that is all ending (".txt") is no "*.txt" file.
    const qsizetype dot = name.indexOf(u'.', std::max<qsizetype>(0, name.size() - m_longestEnding));
    if (dot == 0)
        return std::nullopt;
    return dot < 0 ? QString() : name.mid(dot);
}

QString MimeTypesByName::ask(const QString& name) const {
    const QList<QMimeType> types = m_database.mimeTypesForFileName(name);
    return types.isEmpty() ? QString() : types.first().name();
}

QString MimeTypesByName::typeOf(const QString& name) {
    const auto key = keyOf(name);
    if (!key)
        return ask(name);
    {
        std::lock_guard lock(m_mutex);
        const auto hit = m_types.constFind(*key);
        if (hit != m_types.cend())
            return *hit;
    }
    const QString type = ask(name);
    std::lock_guard lock(m_mutex);
    if (m_types.size() >= cacheLimit)
        m_types.clear();
    m_types.insert(*key, type);
    return type;
}

} // namespace brindlet
