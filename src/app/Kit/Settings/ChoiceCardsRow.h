#pragma once

#include "app/Kit/Settings/ChoiceCard.h"

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace brindlet {

class SettingLabel;

// A settings row that chooses one of a few values by picture cards: the label beside the cards
// when the row is wide enough, above them otherwise.
class ChoiceCardsRow : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        QString title;
        ChoiceCard::Picture picture;
    };

    ChoiceCardsRow(const QString& title, const QString& detail, const QList<Choice>& choices,
                   QWidget* parent = nullptr);

    // -1: no card chosen.
    void setSelected(int index);
    const QList<ChoiceCard*>& cards() const { return m_cards; }
    bool isStacked() const { return m_stacked; }

    // The height at a width in the arrangement of that width, whichever the row has now: asked
    // before the row is laid out at a new width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // Every click, also on the chosen card.
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool stacked);
    bool stackedAt(int width) const;
    int cardsWidth() const;

    SettingLabel* m_label;
    QWidget* m_cardStrip;
    QList<ChoiceCard*> m_cards;
    QBoxLayout* m_layout;
    bool m_stacked = false;
};

} // namespace brindlet
