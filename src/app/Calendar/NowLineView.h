#pragma once

#include <QWidget>

namespace brindlet {

// The red dot and line between a day's finished events and those still running or to come.
class NowLineView : public QWidget {
    Q_OBJECT

public:
    explicit NowLineView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brindlet
