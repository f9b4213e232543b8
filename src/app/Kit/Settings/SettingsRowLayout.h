#pragma once

#include <QLayout>

namespace brindlet {

// A settings row: the label and, at its trailing side, the control. When the two do not fit side by
// side (a long language, a large text size, a narrow window), the control moves under the label, so
// that it never leaves the form.
class SettingsRowLayout final : public QLayout {
public:
    static constexpr int gap = 22;    // between the label and the control, side by side
    static constexpr int lineGap = 6; // between them, stacked

    explicit SettingsRowLayout(QWidget* parent = nullptr);
    ~SettingsRowLayout() override;

    void setLabel(QWidget* label);
    void setControl(QWidget* control);
    // Whether the control stands beside the label at this width.
    bool besideAt(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int labelHeight(int width) const;
    QSize controlSize(int width) const;

    QLayoutItem* m_label = nullptr;
    QLayoutItem* m_control = nullptr;
};

} // namespace brindlet
