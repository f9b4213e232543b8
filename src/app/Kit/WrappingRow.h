#pragma once

#include <QLayout>
#include <QList>

namespace brindlet {

// Lays items out in a leading-aligned line and moves those that do not fit onto further lines, so
// a row of buttons never needs more width than the longest of them.
class WrappingRow final : public QLayout {
public:
    explicit WrappingRow(QWidget* parent = nullptr, int spacing = 6);
    ~WrappingRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace brindlet
