/*
 * Asks for an address in a popup and hands the result to a callback once: the typed text on
 * Return, nothing on Escape or a click elsewhere. These ways all end in finish(). An empty text is
 * an answer too, and differs from none. The text is passed on as typed; turning it into an address
 * to store is left to the static address().
 */
#include "app/Notes/Editor/LinkPopover.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Notes/NoteText.h"
#include "core/Pages/PageRules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace brindlet {

LinkPopover::LinkPopover(const QString& address, bool isExisting, QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(4);
    auto* label =
        new QLabel(isExisting ? tr("Link address (empty removes the link)") : tr("Link address"), this);
    QFont small = label->font();
    small.setPointSizeF(fontPoints(11));
    label->setFont(small);
    label->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(label);
    m_field = new QLineEdit(address, this);
    m_field->setObjectName(QStringLiteral("notes.linkAddress"));
    //: Notes: the field for a link’s web address
    m_field->setPlaceholderText(tr("Paste or type an address"));
    QFont fieldFont = m_field->font();
    fieldFont.setPointSizeF(fontPoints(12));
    m_field->setFont(fieldFont);
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
}

LinkPopover::~LinkPopover() = default;

bool LinkPopover::show(const QRect& rect, QWidget* view, Answer answer) {
    m_answer = std::move(answer);
    // The answer is stored before this test, so after a false result the caller can still end the
    // request through finish().
    if (!view || !view->window() || !view->window()->isVisible() || !view->isVisible())
        return false;
    adjustSize();
    // The rectangle is in the view's coordinates, but a popup is a window of its own and is placed
    // on the screen. bottom() is the last row inside, so a top of 10 and a height of 20 put the
    // popup at 31.
    move(view->mapToGlobal(QPoint(rect.left(), rect.bottom() + 2)));
    QFrame::show();
    m_field->setFocus();
    m_field->selectAll();
    return true;
}

void LinkPopover::finish(std::optional<QString> value) {
    // Taken out first, as hide() runs hideEvent(), which would otherwise still find it and answer
    // with nothing. So closed() comes before the answer here, but after it when a click elsewhere
    // closed the popup.
    const Answer answer = std::exchange(m_answer, nullptr);
    if (isVisible())
        hide();
    if (answer)
        answer(std::move(value));
}

bool LinkPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            finish(m_field->text());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            finish(std::nullopt);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void LinkPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Closed by a click elsewhere: no answer.
    if (m_answer)
        finish(std::nullopt);
    emit closed();
}

// Equal counts are not enough: ")(" fails at its first character, where the depth drops to -1.
bool LinkPopover::parenthesesPair(const QString& text) {
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    return depth == 0;
}

QString LinkPopover::address(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString text;
    text.reserve(trimmed.size());
    for (const QChar c : trimmed)
        text += c.isSpace() ? QStringLiteral("%20") : QString(c);
    // An unpaired parenthesis would break the Markdown link around the address, so "a(b" becomes
    // "a%28b", while "a(b)" stays as it is.
    if (!parenthesesPair(text)) {
        text.replace(QLatin1Char('('), QLatin1String("%28"));
        text.replace(QLatin1Char(')'), QLatin1String("%29"));
    }
    if (text.contains(QLatin1String("://")))
        return text;
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("mailto:")) || lower.startsWith(QLatin1String("tel:")))
        return text;
    // Tested on the text as typed, since spaces in a file name are already encoded in the other
    // one.
    if (NoteText::isNoteFile(trimmed))
        return text;
    if (text.contains(QLatin1Char('@')) && !text.contains(QLatin1Char('/')))
        return QStringLiteral("mailto:") + text;
    if (const std::optional<QUrl> url = PageRules::normalizedURL(text))
        return url->toString(QUrl::FullyEncoded);
    return text;
}

QString LinkPopover::clipboardAddress() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text().trimmed() : QString();
    if (text.isEmpty())
        return {};
    for (const QChar c : text) {
        if (c.isSpace())
            return {};
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return text;
    return {};
}

} // namespace brindlet
