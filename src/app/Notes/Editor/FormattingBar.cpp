/*
 * Builds one button per command from a fixed table and sends a chosen command out through one
 * signal, whether it came from a button, the paragraph menu or the overflow menu. The bar changes
 * no formatting itself: its owner passes the state at the caret to update(), which sets the check
 * marks and keeps a copy for undoing a click and ticking the paragraph menu. A resize lays the
 * buttons out again and records those that do not fit; the overflow menu is built from that
 * record.
 */
#include "app/Notes/Editor/FormattingBar.h"

#include "app/Kit/ClosureMenuItem.h"
#include "app/Kit/FillView.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "core/Text/Shortcuts.h"

#include <QMenu>
#include <QToolButton>
#include <cmath>

namespace brindlet {

namespace {

struct Entry {
    NoteCommand command;
    bool groupStart;
};

// The row from left to right, which also decides what gives way first: layOut() hides from the
// end, so the table button goes first and bold last. `true` starts a new group, set off by a wider
// gap.
const QList<Entry>& order() {
    static const QList<Entry> entries{
        {NoteCommand::bold, false},    {NoteCommand::italic, false},    {NoteCommand::strikethrough, false},
        {NoteCommand::code, false},    {NoteCommand::link, false},      {NoteCommand::title, true},
        {NoteCommand::bulleted, true}, {NoteCommand::numbered, false},  {NoteCommand::checklist, false},
        {NoteCommand::quote, true},    {NoteCommand::codeBlock, false}, {NoteCommand::table, false},
    };
    return entries;
}

// Halves go away from zero: 26 px at a scale of 1.25 is 32.5 and becomes 33.
int rounded(double value) {
    return int(std::lround(value));
}

QToolButton* makeButton(QWidget* parent, const QString& symbol, const QString& tooltip) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // tint() draws the icon again from this name whenever the palette changes.
    button->setProperty("symbol", symbol);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    // A click leaves the keyboard focus where it was, so typing can go on in the note.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FormattingBar::FormattingBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notes.formattingBar"));
    for (const Entry& entry : order()) {
        const NoteCommand command = entry.command;
        const QString raw = NoteCommands::rawValue(command);
        QToolButton* button = nullptr;
        if (command == NoteCommand::title) {
            // The title entry stands for all four paragraph styles. It opens a menu instead of
            // sending a command, and as it is not checkable, update() passes over it.
            button = makeButton(this, NoteCommands::symbol(command), tr("Paragraph style"));
            connect(button, &QToolButton::clicked, this,
                    [this, button] { popUnder(paragraphMenu(), button); });
        } else {
            const QString tooltip =
                NoteCommands::title(command) + Shortcuts::hint(NoteCommands::shortcutId(command));
            button = makeButton(this, NoteCommands::symbol(command), tooltip);
            button->setCheckable(true);
            connect(button, &QToolButton::clicked, this, [this, command] { clicked(command); });
        }
        button->setObjectName(QStringLiteral("notes.format.") + raw);
        m_items.append({command, button, entry.groupStart});
    }
    m_overflow = makeButton(this, QStringLiteral("ellipsis"), tr("More formatting"));
    m_overflow->setObjectName(QStringLiteral("notes.format.more"));
    connect(m_overflow, &QToolButton::clicked, this, [this] { popUnder(overflowMenu(), m_overflow); });
    m_divider = new FillView(this);
    m_divider->fillColor = ThemePalette::divider();
    m_divider->setDecoration(true);
    // Draws the icons of m_items and m_overflow, so both must exist by now.
    tint();
    layOut();
}

// Off buttons in the secondary icon colour, on ones in the text colour, as the bar's palette has them.
void FormattingBar::tint() {
    const QColor off = Theme::color(ThemePalette::secondaryIcon(), this);
    const QColor on = palette().color(QPalette::WindowText);
    QList<QToolButton*> buttons{m_overflow};
    for (const Item& item : std::as_const(m_items))
        buttons.append(item.button);
    for (QToolButton* button : buttons)
        button->setIcon(Theme::symbol(button->property("symbol").toString(), 12, QFont::Normal,
                                      button->toolTip(), off, on));
}

void FormattingBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tint();
}

QToolButton* FormattingBar::button(NoteCommand command) const {
    for (const Item& item : m_items) {
        if (item.command == command)
            return item.button;
    }
    return nullptr;
}

void FormattingBar::update(const NoteFormatting& state) {
    m_state = state;
    for (const Item& item : m_items) {
        bool on = false;
        switch (item.command) {
        case NoteCommand::bold:
            on = state.bold;
            break;
        case NoteCommand::italic:
            on = state.italic;
            break;
        case NoteCommand::strikethrough:
            on = state.strikethrough;
            break;
        case NoteCommand::code:
            on = state.code;
            break;
        case NoteCommand::link:
            on = state.link;
            break;
        case NoteCommand::bulleted:
            on = state.list == NoteFormatting::ListKind::bulleted;
            break;
        case NoteCommand::numbered:
            on = state.list == NoteFormatting::ListKind::numbered;
            break;
        case NoteCommand::checklist:
            on = state.list == NoteFormatting::ListKind::checklist;
            break;
        case NoteCommand::quote:
            on = state.quote;
            break;
        case NoteCommand::codeBlock:
            on = state.codeBlock;
            break;
        case NoteCommand::table:
            on = state.table;
            break;
        default:
            break;
        }
        if (item.button->isCheckable())
            item.button->setChecked(on);
    }
}

void FormattingBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void FormattingBar::layOut() {
    const double scale = Theme::textScale();
    const int w = rounded(26 * scale);
    const int h = rounded(24 * scale);
    // A margin of 8 px on each side.
    const int usable = width() - 16;
    const auto gapBefore = [this](qsizetype i) { return m_items[i].groupStart ? 8 : 2; };
    QList<int> ends;
    int end = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // ends[i] is the width of the row up to and including button i. At scale 1 a button is 26
        // px wide and a gap 2 or 8, which gives 26, 54, 82, 110, 138, 172 and so on up to 352 for
        // the whole row.
        end = i == 0 ? w : end + gapBefore(i) + w;
        ends.append(end);
    }
    qsizetype shown = m_items.size();
    if (end > usable) {
        // The row must now also hold the overflow button, 2 px after the last one shown. At width
        // 300, 284 px are usable: nine buttons need 262 + 28 = 290, eight need 234 + 28 = 262, so
        // eight stay and four move into the menu. When not even one fits beside it, shown stays 0
        // and the menu takes them all.
        shown = 0;
        for (qsizetype k = m_items.size() - 1; k >= 1; --k) {
            if (ends[k - 1] + 2 + w <= usable) {
                shown = k;
                break;
            }
        }
    }
    m_hidden.clear();
    // One pixel of the height belongs to the divider at the bottom.
    const int y = rounded((height() - 1 - h) / 2.0);
    int x = 8;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QToolButton* button = m_items[i].button;
        if (i >= shown) {
            m_hidden.append(m_items[i].command);
            button->hide();
            continue;
        }
        if (i > 0)
            x += gapBefore(i);
        button->setGeometry(x, y, w, h);
        button->show();
        x += w;
    }
    m_overflow->setVisible(!m_hidden.isEmpty());
    // x is the right edge of the last button shown, or the left margin when there is none.
    m_overflow->setGeometry(x + 2, y, w, h);
    m_divider->setGeometry(0, height() - 1, width(), 1);
}

void FormattingBar::clicked(NoteCommand command) {
    // Undo the button's own flip; the editor's next report sets the true state.
    update(m_state);
    choose(command);
}

void FormattingBar::choose(NoteCommand command) {
    emit commandChosen(command);
}

// Built anew for each opening, so the tick follows the latest m_state. The menu deletes itself
// when it closes, unless the caller turns that off as overflowMenu() does, so the pointer must not
// be kept.
QMenu* FormattingBar::paragraphMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<std::pair<NoteCommand, NoteFormatting::ParagraphKind>> styles{
        {NoteCommand::title, NoteFormatting::ParagraphKind::title},
        {NoteCommand::heading, NoteFormatting::ParagraphKind::heading},
        {NoteCommand::subheading, NoteFormatting::ParagraphKind::subheading},
        {NoteCommand::body, NoteFormatting::ParagraphKind::body}};
    // Guards the items' closures: once the bar is gone, they do nothing.
    QPointer<FormattingBar> self(this);
    for (const auto& [command, kind] : styles) {
        auto* item = new ClosureMenuItem(
            NoteCommands::title(command),
            [self, command] {
                if (self)
                    self->choose(command);
            },
            menu);
        item->setCheckable(true);
        item->setChecked(m_state.paragraph == kind);
        if (const std::optional<KeyCombo> key = NoteCommands::key(command))
            item->setToolTip(key->symbol());
        menu->addAction(item);
    }
    // QMenu does not show its actions' tooltips by default, and the shortcuts are in them.
    menu->setToolTipsVisible(true);
    return menu;
}

QMenu* FormattingBar::overflowMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FormattingBar> self(this);
    for (const NoteCommand command : m_hidden) {
        if (command == NoteCommand::title) {
            QMenu* styles = paragraphMenu();
            styles->setTitle(tr("Paragraph Style"));
            // A submenu can close and open several times while its parent menu is up, so it must
            // not delete itself on the first close; it goes with its new parent instead. The
            // window flags are passed along because setParent() without them would turn the popup
            // into an embedded child widget.
            styles->setAttribute(Qt::WA_DeleteOnClose, false);
            styles->setParent(menu, styles->windowFlags());
            menu->addMenu(styles);
            continue;
        }
        auto* item = new ClosureMenuItem(
            NoteCommands::title(command),
            [self, command] {
                if (self)
                    self->choose(command);
            },
            menu);
        item->setIcon(Theme::symbol(NoteCommands::symbol(command), 13));
        menu->addAction(item);
    }
    return menu;
}

// popup() returns at once, while the menu is still open, so nothing here can delete it afterwards.
void FormattingBar::popUnder(QMenu* menu, QWidget* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
}

} // namespace brindlet
