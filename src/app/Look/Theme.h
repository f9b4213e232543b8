#pragma once

#include "core/Look/AdaptiveColor.h"
#include "core/Look/ColourWash.h"
#include "core/Look/ThemePalette.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class QWidget;

namespace brindlet {

class LookProvider;

// The look of the whole application: colours that follow light, dark and increased contrast,
// the chosen colour wash, the text scale and symbol icons that can be drawn anew at a new text
// size. The application controller feeds it from the settings. Main thread only, except the
// getters of highContrast() and textScale().
class Theme {
public:
    Theme() = delete;

    // "look.highContrast".
    static bool highContrast();
    static void setHighContrast(bool on);
    // 1.0, 1.15 or 1.3 after "look.textSize".
    static double textScale();
    static void setTextScale(double scale);
    // "look.wash".
    static ColourWash chosenWash();
    static void setChosenWash(ColourWash wash);
    // Where the desktop's own increased-contrast setting comes from; none means off.
    static void setLookProvider(LookProvider* provider);
    // The desktop's wish for less motion, read at the moment of a change.
    static bool reduceMotion();

    // The appearance a widget is drawn in: dark after its palette, contrast after the desktop.
    static Appearance appearance(const QWidget* widget);
    // An adaptive colour resolved for the widget (the application palette without one).
    static QColor color(const AdaptiveColor& colour, const QWidget* widget);
    static QColor toQColor(const ThemeColor& colour);

    static QColor wash(ColourWash wash, const QWidget* widget);
    static QColor washEdge(ColourWash wash, const QWidget* widget);
    // The wash colour of a picker swatch; the window background for `none`.
    static QColor washSwatch(ColourWash wash, const QWidget* widget);
    static QColor chosenPastel(ColourWash wash, const QWidget* widget);
    // The accent colour of the palette for `none`.
    static QColor chosenStrong(ColourWash wash, const QWidget* widget);
    static QColor columnBackground(const QWidget* widget);
    // The dot on a waiting tool's sidebar icon: the desktop's orange.
    static QColor waitingDot(const QWidget* widget);

    // The application font at `pointSize` × the text scale.
    static QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
    // A symbol of our icon set at `pointSize` × the text scale, tinted like text (or `tint`; in
    // its on state `onTint` when given); recorded so that rescaleText() can draw it anew. A null
    // icon for an unknown name.
    static QIcon symbol(const QString& name, double pointSize, QFont::Weight weight = QFont::Normal,
                        const QString& label = {}, const QColor& tint = {}, const QColor& onTint = {});
    // The same in a theme colour resolved at every drawing: it follows a switch between light
    // and dark without being made again.
    static QIcon symbol(const QString& name, double pointSize, QFont::Weight weight, const QString& label,
                        const AdaptiveColor& tint);
    // The size a symbol made by symbol() is drawn at; an invalid size for other icons.
    static QSize symbolSize(const QIcon& icon);
    // The accessibility label given to symbol().
    static QString symbolLabel(const QIcon& icon);
    // The icon made again at the current text scale, when the theme made it.
    static std::optional<QIcon> symbolAnew(const QIcon& icon);
    // Whether the icon set has a symbol of that name.
    static bool hasSymbol(const QString& name);
    // The two-row checklist whose upper box is filled and ticked, drawn at a point size (black
    // on transparent, to be tinted).
    static QImage squareChecklistImage(double pointSize, qreal devicePixelRatio = 1);

    // The application font, which windows made from now on take (menus, popovers, dialogs) with
    // every widget in them without a font size of its own, at the desktop's size × the scale.
    // Left alone at the standard scale until a scale of another size was applied.
    static void scaleApplicationFont(double scale);
    // Applies a new text size to every window but the settings window: views that make
    // themselves anew do so, text of other views is scaled by new / old; windows made later
    // take the new size from the application font.
    static void rescaleText(double oldScale, double newScale);
    // Every widget takes its colours again after a change of contrast.
    static void refreshAllWindows();

    // The grip of handles: a 4 × 36 rounded bar (36 × 4 when not vertical) centred in the rect.
    static QRectF gripRect(const QRectF& rect, bool vertical);
    static void drawGrip(QPainter& painter, const QRectF& rect, bool vertical, const QWidget* widget);

    // The side of a symbol's square canvas at a point size, in device-independent pixels.
    static double symbolSide(double pointSize);
};

} // namespace brindlet
