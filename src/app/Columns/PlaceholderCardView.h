#pragma once

#include <QWidget>

namespace brindlet {

// The dashed card that shows where a dragged column would land.
class PlaceholderCardView : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderCardView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brindlet
