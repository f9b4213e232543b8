#include "core/Clipboard/ClipText.h"

#include <QDebug>

namespace brindlet {

namespace {

bool isLead(char byte) {
    return (uchar(byte) & 0xC0) != 0x80;
}

// A four-byte character is a surrogate pair in UTF-16.
qsizetype units(char lead) {
    return uchar(lead) >= 0xF0 ? 2 : 1;
}

} // namespace

ClipText::ClipText(const QString& text) : m_utf8(text.toUtf8()) {
    // The conversion leaves room for three bytes a unit.
    m_utf8.squeeze();
}

qsizetype ClipText::size() const {
    qsizetype count = 0;
    for (const char byte : m_utf8) {
        if (isLead(byte))
            count += units(byte);
    }
    return count;
}

QByteArrayView ClipText::head(qsizetype limit) const {
    // Each unit takes at least one byte.
    if (m_utf8.size() <= limit)
        return m_utf8;
    qsizetype count = 0;
    for (qsizetype at = 0; at < m_utf8.size(); ++at) {
        const char byte = m_utf8.at(at);
        if (!isLead(byte))
            continue;
        count += units(byte);
        if (count > limit)
            return QByteArrayView(m_utf8).first(at);
    }
    return m_utf8;
}

QDebug operator<<(QDebug debug, const ClipText& text) {
    return debug << text.toString();
}

} // namespace brindlet
