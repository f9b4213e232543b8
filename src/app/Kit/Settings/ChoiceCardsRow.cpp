/*
 * Lays out a label and a strip of picture cards, side by side or stacked, and turns a click on a
 * card into its index. The signal does not move the selection: the receiver answers with
 * setSelected. One width threshold, stackedAt, drives both heightForWidth and resizeEvent, so the
 * height promised for a width matches the arrangement the row takes there.
 */
#include "app/Kit/Settings/ChoiceCardsRow.h"

#include "app/Kit/Settings/SettingLabel.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace brindlet {

namespace {
constexpr int cardSpacing = 14;
constexpr int labelMinimum = 100;
constexpr int besideSpacing = 16;
constexpr int stackedSpacing = 10;
constexpr int besideLabelTop = 3;
} // namespace

ChoiceCardsRow::ChoiceCardsRow(const QString& title, const QString& detail, const QList<Choice>& choices,
                               QWidget* parent)
    : QWidget(parent) {
    m_label = new SettingLabel(title, detail, this);
    m_label->setMinimumWidth(labelMinimum);
    m_cardStrip = new QWidget(this);
    m_cardStrip->setAccessibleName(title);
    auto* strip = new QHBoxLayout(m_cardStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(cardSpacing);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto* card = new ChoiceCard(choices[i].title, choices[i].picture, m_cardStrip);
        // The index is captured by value and equals the card's place in m_cards, which setSelected
        // relies on.
        connect(card, &QAbstractButton::clicked, this, [this, i] { emit chosen(int(i)); });
        strip->addWidget(card);
        m_cards.append(card);
    }
    // Taken after the cards are added, so the strip keeps its full size and only the label gives
    // way.
    m_cardStrip->setFixedSize(m_cardStrip->sizeHint());
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 2, 0, 2);
    m_layout->addWidget(m_label, 1, Qt::AlignTop);
    m_layout->addWidget(m_cardStrip, 0, Qt::AlignTop | Qt::AlignLeft);
    arrange(false);
}

int ChoiceCardsRow::cardsWidth() const {
    return m_cardStrip->sizeHint().width();
}

void ChoiceCardsRow::setSelected(int index) {
    // An index outside the list matches no card and so clears them all.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(i == index);
}

void ChoiceCardsRow::arrange(bool stacked) {
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? stackedSpacing : besideSpacing);
    m_label->setContentsMargins(0, stacked ? 0 : besideLabelTop, 0, 0);
    // Stacked, the row may be as narrow as its cards; beside them it needs room for the label too.
    setMinimumWidth(cardsWidth());
    updateGeometry();
}

bool ChoiceCardsRow::stackedAt(int width) const {
    // Three cards of 98 make 3 * 98 + 2 * 14 = 322, so the row stacks below 100 + 16 + 322 = 438
    // and sits side by side from 438 up.
    return width < labelMinimum + besideSpacing + cardsWidth();
}

int ChoiceCardsRow::heightForWidth(int width) const {
    const QMargins margins = m_layout->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const bool stacked = stackedAt(width);
    const int cards = m_cardStrip->sizeHint().height();
    // The label's top margin belongs to the arrangement, which may still be the other one.
    const int label = m_label->heightForWidth(stacked ? inner : inner - besideSpacing - cardsWidth()) -
                      m_label->contentsMargins().top() + (stacked ? 0 : besideLabelTop);
    // With a label 40 high and cards 84 high, side by side gives 84 + 4 = 88 and stacked gives 40
    // + 10 + 84 + 4 = 138.
    return margins.top() + margins.bottom() +
           (stacked ? label + stackedSpacing + cards : std::max(label, cards));
}

void ChoiceCardsRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool stacked = stackedAt(event->size().width());
    // Rearranging invalidates the geometry, so it is done only when the threshold is crossed, not
    // on each resize.
    if (stacked != m_stacked)
        arrange(stacked);
}

} // namespace brindlet
