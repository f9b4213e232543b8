#pragma once

#include "platform/Displays/Displays.h"

namespace brindlet {

// One virtual display in place of every real screen (the test mode). Changes of the real
// screens never reach it; only change() does.
class VirtualDisplays final : public Displays {
    Q_OBJECT

public:
    explicit VirtualDisplays(DisplayInfo display) : m_display(std::move(display)) {}

    QList<DisplayInfo> all() const override { return {m_display}; }
    std::optional<DisplayInfo> displayContaining(const QPointF&) const override { return m_display; }
    QList<QRectF> windowAreas() const override { return {m_display.windowArea()}; }
    DisplayInfo displayUnderPointer() const override { return m_display; }
    // No real screen takes part: the application's origin sits at Qt's origin, y flipped, so the
    // virtual display lands far outside any real desktop.
    ScreenCoordinates coordinates() const override { return ScreenCoordinates(QRectF()); }
    bool isVirtual() const override { return true; }

    const DisplayInfo& display() const { return m_display; }
    // Puts another display in its place and announces the change.
    void change(DisplayInfo display) {
        m_display = std::move(display);
        emit changed();
    }

private:
    DisplayInfo m_display;
};

} // namespace brindlet
