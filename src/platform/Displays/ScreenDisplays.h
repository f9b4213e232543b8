#pragma once

#include "platform/Displays/Displays.h"

class QScreen;

namespace brindlet {

// The real screens through QScreen, read afresh on every call; every change Qt reports of them
// is announced.
class ScreenDisplays final : public Displays {
    Q_OBJECT

public:
    explicit ScreenDisplays(QObject* parent = nullptr);

    QList<DisplayInfo> all() const override;
    std::optional<DisplayInfo> displayContaining(const QPointF& point) const override;
    QList<QRectF> windowAreas() const override;
    DisplayInfo displayUnderPointer() const override;
    ScreenCoordinates coordinates() const override;
    bool isVirtual() const override { return false; }

    // A screen's description; its id is a stable number made from the output name (0 without one).
    static DisplayInfo describe(const QScreen& screen, const ScreenCoordinates& coordinates);
    static quint32 screenNumber(const QString& name);

private:
    // The primary screen first, the others in Qt's order.
    static QList<QScreen*> screens();
    void observe(QScreen* screen);
};

} // namespace brindlet
