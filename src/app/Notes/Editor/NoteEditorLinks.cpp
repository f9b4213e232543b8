/*
 * Finds, creates, changes and removes links, and adds link and table entries to the context menu.
 * askLink looks up an existing link, asks the page where the text is on screen and shows a popover
 * there; the typed address goes to setLink, which makes the edit and sends it through run. Page
 * and user both answer later, so the target range travels with a copy of its text, and the edit is
 * dropped if that text has changed. m_linkPopover names the one popover whose answers still count.
 */
#include "app/Notes/Editor/NoteEditor.h"

#include "app/Kit/ClosureMenuItem.h"
#include "app/Notes/Editor/LinkPopover.h"
#include "core/Markdown/InlineMarkdown.h"
#include "core/Markdown/MarkdownEditing.h"
#include "core/Timers/Clock.h"

#include <QMenu>
#include <QWidget>

namespace brindlet {

// Looks for a link that encloses the whole range, scanning just the line on which the range
// starts. The result holds the span and the position of the address inside it.
std::optional<NoteEditor::FoundLink> NoteEditor::link(TextRange range) const {
    if (range.location > m_text.size())
        return std::nullopt;
    // Position 0 is handled apart because lastIndexOf reads a start of -1 as the last character.
    // If no break is found, -1 + 1 gives 0, the start of the text.
    const qsizetype start =
        range.location == 0 ? 0 : m_text.lastIndexOf(QLatin1Char('\n'), range.location - 1) + 1;
    qsizetype end = m_text.indexOf(QLatin1Char('\n'), range.location);
    end = end < 0 ? m_text.size() : end + 1;
    for (const InlineSpan& span : InlineMarkdown::spans(m_text, {start, end - start})) {
        // The second mark is the closing part, "](address)". Its three fixed characters make 3 the
        // least length, and a link without that shape is passed over.
        if (span.kind.type != InlineKind::Type::link || span.marks.size() != 2 || span.marks[1].length < 3)
            continue;
        // A caret on either edge of the link counts as in it. For "[a](url)" at 0 the second mark
        // starts at 2 with length 6, so the address starts at 4 and has length 3.
        if (span.range.location <= range.location && range.end() <= span.range.end())
            return FoundLink{span, {span.marks[1].location + 2, span.marks[1].length - 3}};
    }
    return std::nullopt;
}

// Inside a link the popover starts with the link's address. With other text selected it starts
// with what clipboardAddress offers. An empty range outside a link has nothing to act on and does
// nothing.
void NoteEditor::askLink(TextRange range) {
    // Ends an earlier popover without a value before a new one is made, so two cannot both be
    // waiting to change the text.
    if (m_linkPopover)
        m_linkPopover->finish(std::nullopt);
    const std::optional<FoundLink> existing = link(range);
    QString address;
    if (existing)
        address = m_text.mid(existing->address.location, existing->address.length);
    else if (range.length == 0)
        return;
    else
        address = LinkPopover::clipboardAddress();
    QWidget* view = m_page ? m_page->widget() : nullptr;
    auto* popover = new LinkPopover(address, existing.has_value(), view);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    m_linkPopover = popover;
    // Clears the member just if it still points to this popover, because an old one may report its
    // closing after a new one has taken its place.
    connect(popover, &LinkPopover::closed, this, [this, popover] {
        if (m_linkPopover == popover)
            m_linkPopover = nullptr;
    });
    QPointer<NoteEditor> self(this);
    QPointer<LinkPopover> weakPopover(popover);
    // For an existing link the target is the whole link, marks included. Its text is kept so that
    // setLink can tell whether the positions still fit.
    const TextRange target = existing ? existing->span.range : range;
    const QString was = m_text.mid(target.location, target.length);
    call(QStringLiteral("return brin.rect(from, to)"),
         {{QStringLiteral("from"), double(target.location)}, {QStringLiteral("to"), double(target.end())}},
         [self, weakPopover, target, was, existing](const QJsonValue& answer) {
             // By the time the page answers, the editor may be gone or another popover may have
             // replaced this one.
             if (!self || !weakPopover || self->m_linkPopover != weakPopover)
                 return;
             QWidget* view = self->m_page ? self->m_page->widget() : nullptr;
             const QJsonObject rect = answer.toObject();
             // Used unless all four values arrive as numbers: the middle of the view, 20 from the
             // top.
             QRect at(view ? view->width() / 2 : 0, 20, 1, 1);
             const QStringList keys{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                    QStringLiteral("height")};
             if (std::all_of(keys.begin(), keys.end(),
                             [&](const QString& k) { return rect.value(k).isDouble(); })) {
                 at = QRect(int(rect.value(keys[0]).toDouble()), int(rect.value(keys[1]).toDouble()),
                            std::max(1, int(rect.value(keys[2]).toDouble())),
                            std::max(1, int(rect.value(keys[3]).toDouble())));
             }
             weakPopover->show(at, view,
                               [self, weakPopover, target, was, existing](std::optional<QString> typed) {
                                   if (!self || !typed)
                                       return;
                                   self->setLink(*typed, target, was, existing);
                                   if (weakPopover && self->m_linkPopover == weakPopover)
                                       self->m_linkPopover = nullptr;
                               });
         });
}

// An existing link gets the new address, or is reduced to its text when the address is empty.
// Without an existing link, makeLink builds one around the target.
void NoteEditor::setLink(const QString& answer, TextRange target, const QString& was,
                         std::optional<FoundLink> existing) {
    const QString address = LinkPopover::address(answer);
    QPointer<NoteEditor> self(this);
    run(
        [self, address, target, was, existing]() -> std::optional<TextEdit> {
            // The positions date from before the popover opened. If the target no longer holds the
            // same text, returning nothing cancels the edit, also on a retry.
            if (!self || self->m_text.size() < target.end() ||
                self->m_text.mid(target.location, target.length) != was)
                return std::nullopt;
            if (existing && !address.isEmpty()) {
                const TextRange old = existing->address;
                // Puts the caret just after the link at its new length. In "[a](url)" the link
                // ends at 8; replacing 3 characters with 5 gives 8 - 3 + 5 = 10.
                const qsizetype caret = existing->span.range.end() - old.length + address.size();
                return TextEdit{old, address, {caret, 0}};
            }
            if (existing) {
                // Replaces the whole link with its content, so "[a](url)" becomes "a" with the
                // caret after it.
                const TextRange content = existing->span.contentRange;
                const QString text = self->m_text.mid(content.location, content.length);
                return TextEdit{existing->span.range, text, {existing->span.range.location + text.size(), 0}};
            }
            return MarkdownEditing::makeLink(self->m_text, target, address);
        },
        nullptr, nullptr, false, true, 0, m_docID);
}

// Acts just on a context target noted less than 2.0 ago by m_clock; an older one may belong to an
// earlier click.
void NoteEditor::adjustContextMenu(QMenu& menu) {
    if (!m_contextTarget || m_clock.now() - m_contextTarget->time >= 2.0 || m_isPlain)
        return;
    const ContextTarget target = *m_contextTarget;
    QList<QAction*> items;
    QPointer<NoteEditor> self(this);
    if (target.url && !target.url->isEmpty()) {
        const QString url = *target.url;
        items.append(new ClosureMenuItem(
            tr("Open Link"),
            [self, url] {
                if (self)
                    emit self->openLinkRequested(url);
            },
            &menu));
        items.append(new ClosureMenuItem(
            tr("Copy Link"),
            [self, url] {
                if (self)
                    emit self->copyLinkRequested(url);
            },
            &menu));
        // A negative location means there is no position in the text. Open and Copy need just the
        // address, but Edit has to find the link again by its position.
        if (target.location >= 0) {
            const qsizetype at = target.location;
            items.append(new ClosureMenuItem(
                tr("Edit Link…"),
                [self, at] {
                    if (self)
                        self->askLink({at, 0});
                },
                &menu));
        }
    }
    if (target.location >= 0) {
        const auto context = tableContext(target.location);
        // Table entries are offered on content rows alone, not on a row that merely divides header
        // and body.
        if (context && context->row < context->rows.size() && context->rows[context->row].isContent()) {
            if (!items.isEmpty()) {
                auto* separator = new QAction(&menu);
                separator->setSeparator(true);
                items.append(separator);
            }
            items.append(tableMenuItems(target.location, QString(), &menu));
        }
    }
    if (items.isEmpty())
        return;
    auto* separator = new QAction(&menu);
    separator->setSeparator(true);
    items.append(separator);
    // value(0) is null for an empty menu, and insertActions then appends; otherwise the new
    // entries go ahead of the existing ones.
    QAction* first = menu.actions().value(0);
    menu.insertActions(first, items);
}

} // namespace brindlet
