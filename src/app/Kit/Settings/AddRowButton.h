#pragma once

#include "app/Kit/Settings/SettingsButton.h"

namespace brindlet {

// The last row of a list that adds to it: a plus symbol, a title and a detail, leading, the whole
// rectangle taking the click. The detail is cut short before the row grows past its card.
class AddRowButton final : public SettingsButton {
public:
    AddRowButton(const QString& title, const QString& detail, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_detail;
};

} // namespace brindlet
