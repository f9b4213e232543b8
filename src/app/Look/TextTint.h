#pragma once

#include "core/Look/AdaptiveColor.h"

#include <QObject>

class QWidget;

namespace brindlet {

// A widget's text in a theme colour that is resolved again whenever its palette changes (a switch
// between light and dark, increased contrast), not once when the widget is made.
class TextTint : public QObject {
    Q_OBJECT
public:
    // Tints the widget's text (WindowText and Text); a later call replaces the colour.
    static void apply(QWidget* widget, const AdaptiveColor& colour);
    // Back to the text colour of the palette it inherits.
    static void clear(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextTint(QWidget* widget, const AdaptiveColor& colour);
    void resolve();

    QWidget* m_widget;
    AdaptiveColor m_colour;
};

} // namespace brindlet
