/*
 * Shows the question about a taken name as a card laid out by hand in fixed pixel steps. Button
 * clicks and the Return and Escape keys all end in choose(), which passes the choice and the state
 * of the check box to the completion. fittingHeight() adds up the same steps that resizeEvent()
 * places, so a change to a margin or row height in one needs the same change in the other.
 */
#include "app/Files/ConflictPromptView.h"

#include "app/Kit/FillView.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace brindlet {

namespace {

QFont scaledFont(const QFont& base, double points) {
    QFont font = base;
    font.setPointSizeF(fontPoints(points));
    return font;
}

} // namespace

ConflictPromptView::ConflictPromptView(const NameConflict& conflict, Completion completion, QWidget* parent)
    : QWidget(parent), m_background(new FillView(this)), m_label(new QLabel(this)),
      m_applyToAll(new QCheckBox(this)), m_completion(std::move(completion)) {
    setObjectName(QStringLiteral("files.conflict"));
    //: Files: the inline question about a taken name
    setAccessibleName(tr("Name conflict"));
    //: Files: a name is taken; the first value is the item’s name, the second the folder’s
    m_message = tr("An item named “%1” already exists in “%2”. Replace it? The one there goes to the Trash.")
                    .arg(conflict.name, QFileInfo(conflict.destinationFolder).fileName());

    m_background->fillColor =
        AdaptiveColor{ThemeColor::white(0.98), ThemeColor{{0.2, 0.2, 0.2}, 0.98}, std::nullopt, std::nullopt};
    m_background->borderColor = ThemePalette::cardBorder();
    m_background->borderWidth = 1;
    m_background->cornerRadius = 10;
    m_background->setDecoration(true);

    m_label->setObjectName(QStringLiteral("conflict.message"));
    m_label->setText(m_message);
    m_label->setWordWrap(true);
    m_label->setFont(scaledFont(m_label->font(), 12));

    //: Checkbox: the same answer for the other taken names
    m_applyToAll->setText(tr("Apply to all"));
    m_applyToAll->setFont(scaledFont(m_applyToAll->font(), 11));
    m_applyToAll->setVisible(conflict.moreMayFollow);

    struct Row {
        QString title;
        ConflictChoice choice;
        const char* id;
    };
    // The order matters: defaultButton() takes index 1 for Skip, and the layout puts the last one,
    // Replace, at the right edge.
    const Row rows[] = {
        //: Button: stop here; the items after this one are not copied or moved
        {tr("Stop"), ConflictChoice::stop, "conflict.stop"},
        //: Button: leave this item out
        {tr("Skip"), ConflictChoice::skip, "conflict.skip"},
        //: Button: replace the item that has the name
        {tr("Replace"), ConflictChoice::replace, "conflict.replace"},
    };
    for (const Row& row : rows) {
        auto* button = new QPushButton(row.title, this);
        button->setObjectName(QLatin1String(row.id));
        button->setFont(scaledFont(button->font(), 11));
        // With auto-default on, a focused button would take over as the dialog's default; off,
        // that stays with Skip.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, choice = row.choice] { choose(choice); });
        m_buttons.append(button);
    }
    defaultButton()->setDefault(true);
    // Focus given to the card lands on Skip, the choice that leaves the existing item alone.
    setFocusProxy(defaultButton());
}

QPushButton* ConflictPromptView::defaultButton() const {
    return m_buttons.at(1);
}

void ConflictPromptView::choose(ConflictChoice choice) {
    // isVisibleTo() tells whether the box was hidden on purpose, even while the card itself is not
    // on screen. A hidden box counts as not checked.
    const bool all = m_applyToAll->isVisibleTo(this) && m_applyToAll->isChecked();
    if (m_completion)
        m_completion(choice, all);
}

void ConflictPromptView::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier. With another modifier, such as Ctrl, the
    // keys are no answer and go to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            choose(ConflictChoice::skip);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            choose(ConflictChoice::stop);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

int ConflictPromptView::buttonWidth(const QPushButton* button) {
    return button->sizeHint().width();
}

// The width is raised to at least 1 so that a card without room still gets a rectangle to wrap in,
// and the height is capped at 400.
int ConflictPromptView::labelHeight(int width) const {
    const QFontMetrics metrics(m_label->font());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(width, 1), 400), Qt::TextWordWrap, m_message);
    return std::min(bounds.height(), 400);
}

bool ConflictPromptView::buttonsInRow(int width) const {
    // Two margins of 12 and two gaps of 6 make 36, with 4 to spare. Buttons of 60, 60 and 80 need
    // 240, so at 239 they are stacked.
    int sum = 40;
    for (const QPushButton* button : m_buttons)
        sum += buttonWidth(button);
    return sum <= width;
}

int ConflictPromptView::fittingHeight(int width) const {
    // For a label 30 high with the check box and a button row this gives 30 + 20 + 22 + 36 = 108.
    // The buttons then start at 72 and end at 94, leaving 14 below.
    int height = labelHeight(std::max(width - 24, 0)) + 20;
    if (m_applyToAll->isVisibleTo(this))
        height += 22;
    if (buttonsInRow(width))
        height += 36;
    else
        height += 26 * int(m_buttons.size()) + 12;
    return height;
}

void ConflictPromptView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int W = width();
    const int inner = std::max(W - 24, 0);
    m_background->setGeometry(rect());
    const int lh = labelHeight(inner);
    m_label->setGeometry(12, 12, inner, lh);
    int y = lh + 12 + 8;
    if (m_applyToAll->isVisibleTo(this)) {
        const int w = std::max(m_applyToAll->sizeHint().width(), 0);
        m_applyToAll->setGeometry(12, y, std::min(inner, w), 18);
        y += 22;
    }
    if (buttonsInRow(W)) {
        // Placed from the right: at width 300, buttons of 60, 60 and 80 start at 76, 142 and 208,
        // so the spare room stays on the left.
        int x = W - 12;
        for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
            const int w = buttonWidth(*it);
            x -= w;
            (*it)->setGeometry(x, y, w, 22);
            x -= 6;
        }
        return;
    }
    // Too narrow for a row: full-width buttons from Stop down to Replace, 22 high with gaps of 4.
    for (QPushButton* button : m_buttons) {
        button->setGeometry(12, y, inner, 22);
        y += 26;
    }
}

} // namespace brindlet
