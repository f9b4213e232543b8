#pragma once

#include <QStringList>
#include <QWidget>

namespace brindlet {

// Segments of equal width of which one is chosen, like the form's Event/Reminder switch.
class SegmentedSwitch : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedSwitch(const QStringList& labels, QWidget* parent = nullptr);

    int selected() const { return m_selected; }
    // The owner's choice: no signal.
    void setSelected(int index);
    void setLabels(const QStringList& labels);
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;

signals:
    // The user chose a segment (also the one already chosen).
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    QStringList m_labels;
    int m_selected = 0;
};

} // namespace brindlet
