#pragma once

#include <QAbstractButton>
#include <functional>

class QPainter;

namespace brindlet {

// One picture card of a choice: the picture framed 92 × 58 with a ring while chosen, its title
// under it.
class ChoiceCard : public QAbstractButton {
    Q_OBJECT

public:
    using Picture = std::function<void(QPainter& painter, const QRectF& frame)>;

    ChoiceCard(const QString& title, Picture picture, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    // The picture's border opacity: darker while pointed at, unless chosen.
    double borderOpacity() const { return m_hovered && !m_selected ? 0.45 : 0.25; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Picture m_picture;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace brindlet
