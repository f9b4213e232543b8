/*
 * Reads one calendar item from iCalendar text into a small tree of components, copying only the
 * properties on a fixed list. parseItem goes through the text once, joins folded lines and gives
 * each logical line to splitLine, while a stack of open components turns BEGIN and END into
 * nesting. It stops as soon as the first VEVENT or VTODO closes. Values stay escaped until a
 * caller finds a property with first and decodes it with text, param or parseTime. Lines that
 * cannot be split are skipped without an error.
 */
#include "platform/CalendarStore/ICalNode.h"

namespace brindlet {

namespace {

// The properties the calendar records are made of; the rest is skipped unread.
bool isKept(QByteArrayView name) {
    // BEGIN and END must stay here, as parseItem builds its nesting from them. A property that is
    // to be read elsewhere has to be added, or first will not find it.
    static constexpr QByteArrayView kept[] = {
        "BEGIN",       "END",    "UID",         "SUMMARY",   "DTSTART",  "DTEND",
        "DURATION",    "DUE",    "RRULE",       "EXDATE",    "RDATE",    "RECURRENCE-ID",
        "LOCATION",    "URL",    "DESCRIPTION", "ORGANIZER", "ATTENDEE", "TRIGGER",
        "X-LIC-ERROR", "STATUS", "COMPLETED",   "PRIORITY"};
    for (QByteArrayView k : kept) {
        if (k.size() == name.size() && QtPrivate::compareStrings(k, name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Splits a logical line at the first colon outside quotes.
bool splitLine(QByteArrayView line, ICalNode::Property& out) {
    bool quoted = false;
    qsizetype nameEnd = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ':') {
            const qsizetype n = nameEnd < 0 ? i : nameEnd;
            if (n == 0 || !isKept(line.first(n)))
                return false;
            out.name = line.first(n).toByteArray().toUpper();
            // The parameters keep their leading semicolon, which param searches for.
            // DTSTART;TZID="A:B":20240501 splits into DTSTART, ;TZID="A:B" and 20240501.
            out.params = nameEnd < 0 ? QByteArray() : line.sliced(nameEnd, i - nameEnd).toByteArray();
            out.value = line.sliced(i + 1).toByteArray();
            return true;
        } else if (!quoted && c == ';' && nameEnd < 0) {
            nameEnd = i;
            // Checked as soon as the name ends, so an unwanted line is dropped before its
            // parameters and value are scanned.
            if (!isKept(line.first(i)))
                return false;
        }
    }
    return false;
}

// Gives -1 at the first character that is no digit. The caller must make sure the range lies
// inside v, as parseTime does by checking the size first.
int digits(const QByteArray& v, qsizetype at, qsizetype count) {
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char c = v[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

QByteArray ICalNode::Property::param(const char* key) const {
    // Parameter names are caseless.
    const QByteArray wanted = (QByteArray(";") + key + "=").toUpper();
    // The semicolon and equals sign make the whole name match, so ID is not found inside TZID. The
    // upper-case copy serves only the search; the value is cut from the original and keeps its
    // case.
    const qsizetype at = params.toUpper().indexOf(wanted);
    if (at < 0)
        return {};
    const qsizetype start = at + wanted.size();
    if (start < params.size() && params[start] == '"') {
        const qsizetype end = params.indexOf('"', start + 1);
        return params.mid(start + 1, end < 0 ? -1 : end - start - 1);
    }
    const qsizetype end = params.indexOf(';', start);
    return params.mid(start, end < 0 ? -1 : end - start);
}

QString ICalNode::Property::text() const {
    if (!value.contains('\\'))
        return QString::fromUtf8(value);
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != '\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const char next = value[++i];
        out.append(next == 'n' || next == 'N' ? '\n' : next);
    }
    return QString::fromUtf8(out);
}

// The name must be given in upper case, as stored. The pointer leads into properties and is lost
// when that vector changes.
const ICalNode::Property* ICalNode::first(const char* name) const {
    for (const Property& p : properties) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

std::optional<ICalNode::Time> ICalNode::parseTime(const QByteArray& value) {
    const QByteArray v = value.trimmed();
    // The three forms are 20240501, 20240501T090000 and 20240501T090000Z. Fixing the size here
    // keeps every index below in range.
    if (v.size() != 8 && v.size() != 15 && v.size() != 16)
        return std::nullopt;
    Time t;
    t.date = QDate(digits(v, 0, 4), digits(v, 4, 2), digits(v, 6, 2));
    if (!t.date.isValid())
        return std::nullopt;
    if (v.size() == 8) {
        t.isDate = true;
        return t;
    }
    if (v[8] != 'T' || (v.size() == 16 && v[15] != 'Z'))
        return std::nullopt;
    const int h = digits(v, 9, 2), m = digits(v, 11, 2), s = digits(v, 13, 2);
    // A leap second reads as the last second of its minute.
    t.time = QTime(h, m, std::min(s, 59));
    if (!t.time.isValid())
        return std::nullopt;
    t.isUtc = v.size() == 16;
    return t;
}

std::optional<ICalNode> ICalNode::parseItem(const QByteArray& text) {
    std::vector<ICalNode> stack;
    std::optional<ICalNode> item;
    auto handle = [&](QByteArrayView logical) {
        Property p;
        if (!splitLine(logical, p))
            return;
        if (p.name == "BEGIN") {
            ICalNode node;
            node.kind = p.value.trimmed().toUpper();
            stack.push_back(std::move(node));
        } else if (p.name == "END") {
            if (stack.empty())
                return;
            ICalNode done = std::move(stack.back());
            stack.pop_back();
            // The item leaves the stack at once, and the VCALENDAR around it is dropped. Other
            // components, such as a VALARM in an event, become children of the one still open.
            if (!item && (done.kind == "VEVENT" || done.kind == "VTODO"))
                item = std::move(done);
            else if (!stack.empty())
                stack.back().children.push_back(std::move(done));
        } else if (!stack.empty()) {
            stack.back().properties.push_back(std::move(p));
        }
    };
    // Folded lines are joined in this buffer; a line that is not folded is read in place.
    QByteArray folded;
    QByteArrayView current;
    bool inBuffer = false;
    const QByteArrayView all(text);
    qsizetype at = 0;
    while (at < all.size() && !item) {
        qsizetype end = all.indexOf('\n', at);
        if (end < 0)
            end = all.size();
        qsizetype stop = end;
        if (stop > at && all[stop - 1] == '\r')
            --stop;
        const QByteArrayView raw = all.sliced(at, stop - at);
        at = end + 1;
        if (!raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t')) {
            if (!inBuffer) {
                folded = current.toByteArray();
                inBuffer = true;
            }
            // Only the one character that marks the fold is removed: "SUMMARY:Lun" followed by "
            // ch" gives "SUMMARY:Lunch".
            folded.append(raw.sliced(1));
            continue;
        }
        // A line is handled only when the next one proves not to continue it, so the last line is
        // still waiting when the loop ends and is handled below.
        if (inBuffer)
            handle(folded);
        else if (!current.isEmpty())
            handle(current);
        inBuffer = false;
        current = raw;
    }
    if (!item) {
        if (inBuffer)
            handle(folded);
        else if (!current.isEmpty())
            handle(current);
    }
    return item;
}

} // namespace brindlet
