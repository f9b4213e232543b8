#pragma once

#include "platform/Headless/StayingWindow.h"

#include <QPointF>
#include <QString>
#include <optional>

class QLabel;

namespace brindlet {

// The small label below and to the right of the pointer while a tool is dragged from the
// sidebar. Lets every input through; Qt's global coordinates.
class DragLabelWindow : public StayingWindow {
    Q_OBJECT

public:
    DragLabelWindow();

    // No text hides the window.
    void show(const std::optional<QString>& text, const QPointF& pointer);
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};

} // namespace brindlet
