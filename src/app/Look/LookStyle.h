#pragma once

#include <QProxyStyle>

namespace brindlet {

// The widget style the application starts with, and the few details a dark palette needs that
// it does not draw by its palette: an unticked check box keeps a border of 3:1 against its
// ground, and greyed text is drawn once, not etched with a light shadow that blurs it.
class LookStyle final : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;

    // The border of an unticked check box on a dark ground.
    static QColor darkBoxBorder();
};

} // namespace brindlet
