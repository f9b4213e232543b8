#pragma once

#include <QWidget>

namespace brindlet {

// The hairline between two rows of a settings card.
class GroupDivider : public QWidget {
    Q_OBJECT

public:
    explicit GroupDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brindlet
