#pragma once

#include "app/Kit/Settings/SettingsButton.h"

namespace brindlet {

// The last row of a list that adds to it: a plus symbol, a title and a detail, leading, the whole
// rectangle taking the click. Where the row is too narrow for both on one line, the detail goes on
// under the title, over as many lines as it needs.
class AddRowButton final : public SettingsButton {
public:
    AddRowButton(const QString& title, const QString& detail, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool oneLineAt(int width) const;
    // The detail's place under the title in a button this wide.
    QRect detailUnder(int width) const;

    QString m_title;
    QString m_detail;
};

} // namespace brindlet
