#pragma once

#include <QByteArray>
#include <QString>

class QDebug;

namespace brindlet {

// A clip's text, held as UTF-8: copied text is mostly ASCII, which takes half the memory of UTF-16,
// and a long history holds thousands of texts. A QString is made when one is asked for; sizes
// still count UTF-16 units, as QString does. (A lone surrogate, which no UTF-8 holds, becomes
// U+FFFD.)
class ClipText {
public:
    ClipText() = default;
    ClipText(const QString& text);

    QString toString() const { return QString::fromUtf8(m_utf8); }
    operator QString() const { return toString(); }
    const QByteArray& utf8() const { return m_utf8; }
    bool isEmpty() const { return m_utf8.isEmpty(); }
    // In UTF-16 units.
    qsizetype size() const;
    // The UTF-8 bytes of the first `units` UTF-16 units, never ending inside a character.
    QByteArrayView head(qsizetype units) const;

    friend bool operator==(const ClipText&, const ClipText&) = default;
    friend bool operator==(const ClipText& text, const QString& other) { return text.toString() == other; }

private:
    QByteArray m_utf8;
};

QDebug operator<<(QDebug debug, const ClipText& text);

} // namespace brindlet
