/*
 * Turns the theme's colours, sizes and symbol names into Qt colours, fonts and icons for the look
 * in force, and carries a change of look to the open windows. Contrast, text scale, wash and look
 * provider are shared by the whole process. Each symbol icon is registered with the spec it was
 * made from, so that its size and label can be asked for and the icon made again at another scale.
 * For a new text scale, call setTextScale() before rescaleText(): symbols and rebuilt views read
 * the stored scale, while the walk over the windows only gets a ratio.
 */
#include "app/Look/Theme.h"

#include "app/Look/FontPoints.h"
#include "app/Look/LookProvider.h"
#include "app/Look/MadeAnewAtTextSize.h"
#include "core/Look/TextScale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QLayout>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QWidget>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>

// Stands outside the namespace because Q_INIT_RESOURCE does not work inside one.
static void initSymbolResources() {
    Q_INIT_RESOURCE(Symbols);
}

namespace brindlet {
namespace {

std::atomic<bool> contrast{false};
// The scale is kept as the bits of a double in an atomic integer. Relaxed order is enough, since
// no other data is published through it.
std::atomic<quint64> textScaleBits{std::bit_cast<quint64>(1.0)};
ColourWash chosenWashValue = ColourWash::blue;
// Clears itself when the provider is destroyed; reduced motion and increased contrast then read as
// off.
QPointer<LookProvider> lookProvider;
// The desktop's application font, kept when a text scale was first applied to it.
std::optional<QFont> unscaledApplicationFont;

// This one symbol is drawn by squareChecklistImage() and not read from a file.
const QString customChecklist = QStringLiteral("brindlet.checklist.square");

// What an icon is made from. The points are those asked for, before the text scale, and the size
// is the one after it, so making the icon again starts from the points and rounding does not build
// up.
struct SymbolSpec {
    QString name;
    double points = 0;
    QFont::Weight weight = QFont::Normal;
    QString label;
    QColor tint;
    QColor onTint;
    QSize size;
    // Resolved at every drawing, so that a switch between light and dark reaches the symbol.
    std::optional<AdaptiveColor> adaptiveTint;
};

// Guards the map below, which is keyed by the icon's cache key.
QMutex symbolLock;
std::map<qint64, SymbolSpec>& symbolSpecs() {
    static std::map<qint64, SymbolSpec> specs;
    return specs;
}

QString symbolPath(const QString& name) {
    // The static's initialiser registers the resources once, before the first path is looked up.
    static const bool loaded = (initSymbolResources(), true);
    Q_UNUSED(loaded);
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

// Heavier weights draw thicker strokes.
double strokeFactor(QFont::Weight weight) {
    // Normal (400) gives 1 and leaves the file as it is; Bold (700) gives 0.55 + 0.45 * 1.75 =
    // 1.3375.
    return 0.55 + 0.45 * double(weight) / double(QFont::Normal);
}

QByteArray weightedSvg(const QString& name, QFont::Weight weight) {
    QFile file(symbolPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString svg = QString::fromUtf8(file.readAll());
    const double factor = strokeFactor(weight);
    if (factor == 1.0)
        return svg.toUtf8();
    // Only widths written as an attribute of this form are changed; the group captures just the
    // number.
    static const QRegularExpression widths(QStringLiteral("stroke-width=\"([0-9.]+)\""));
    QString out;
    qsizetype last = 0;
    for (auto it = widths.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Copies up to the number, which is then replaced; the closing quote comes along with the
        // next piece. At Bold a width of 2 becomes 2.675.
        out += svg.mid(last, match.capturedStart(1) - last);
        out += QString::number(match.captured(1).toDouble() * factor, 'g', 4);
        last = match.capturedEnd(1);
    }
    out += svg.mid(last);
    return out.toUtf8();
}

// Black on transparent at the size, before tinting.
QImage renderSymbol(const QString& name, QFont::Weight weight, const QSize& pixels, double pointSize) {
    // The points are raised in step with the pixels asked for: 16 points have a side of 20, so 40
    // pixels are drawn at 32 points. Scaling then evens out what rounding left over.
    if (name == customChecklist)
        return Theme::squareChecklistImage(pointSize * pixels.width() / Theme::symbolSide(pointSize))
            .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(weightedSvg(name, weight));
    // An unreadable file arrives here as empty data and ends as a null image.
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// Draws a symbol tinted for the mode: a template image takes the colour of where it is shown.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, double pointSize, QFont::Weight weight, QColor tint, QColor onTint,
                     QSize size, std::optional<AdaptiveColor> adaptiveTint)
        : m_name(std::move(name)), m_points(pointSize), m_weight(weight), m_tint(tint), m_onTint(onTint),
          m_size(size), m_adaptiveTint(std::move(adaptiveTint)) {}

    QIconEngine* clone() const override { return new SymbolIconEngine(*this); }
    QString key() const override { return QStringLiteral("brindlet.symbol"); }
    QString iconName() override { return m_name; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_size}; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Never answers more than the size the symbol was made at: a 16 by 16 symbol offered 24 by
        // 10 takes 10 by 10.
        return m_size.scaled(size.boundedTo(m_size), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty())
            return {};
        // The first that applies wins: the tint for the On state, the adaptive tint, the fixed
        // tint, then the application's text colour. An icon does not know its widget, so the
        // adaptive tint follows the application's palette.
        QColor tint = state == QIcon::On && m_onTint.isValid() ? m_onTint
                      : m_adaptiveTint                         ? Theme::color(*m_adaptiveTint, nullptr)
                      : m_tint.isValid()                       ? m_tint
                                         : QApplication::palette().color(QPalette::WindowText);
        if (mode == QIcon::Disabled)
            tint.setAlphaF(tint.alphaF() * 0.35f);
        // Reading, weighting and drawing the file costs far more than a paint: every paint of the
        // same symbol at the same size and tint takes the picture drawn the first time.
        const QString key = QStringLiteral("brindlet.symbol %1 %2 %3 %4x%5 %6")
                                .arg(m_name)
                                .arg(int(m_weight))
                                .arg(m_points)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(tint.rgba(), 8, 16, QLatin1Char('0'));
        // The key holds the tint as resolved, so after a switch to dark the light picture is not
        // found and a new one is drawn.
        QPixmap drawn;
        if (QPixmapCache::find(key, &drawn))
            return drawn;
        QImage image = renderSymbol(m_name, m_weight, size, m_points);
        // Nothing is cached for a symbol that could not be drawn.
        if (image.isNull())
            return {};
        QPainter painter(&image);
        // SourceIn keeps the drawing's coverage and replaces its black with the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
        // The painter has to let go of the image before it is moved into the pixmap.
        painter.end();
        drawn = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Drawn in device pixels: a rect of 16 at ratio 2 asks for 32, and the ratio set on the
        // pixmap brings it back to 16. The cached pixmap keeps its own ratio, as the copy
        // detaches.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        image.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, image);
    }

private:
    QString m_name;
    double m_points;
    QFont::Weight m_weight;
    QColor m_tint;
    QColor m_onTint;
    QSize m_size;
    std::optional<AdaptiveColor> m_adaptiveTint;
};

QIcon makeSymbol(const SymbolSpec& spec) {
    // The icon takes ownership of the engine.
    QIcon icon(new SymbolIconEngine(spec.name, spec.points, spec.weight, spec.tint, spec.onTint, spec.size,
                                    spec.adaptiveTint));
    QMutexLocker lock(&symbolLock);
    // Copies of an icon share its cache key, so the icon a button hands back still finds its spec.
    symbolSpecs()[icon.cacheKey()] = spec;
    return icon;
}

void scaleFont(QWidget& widget, double ratio) {
    QFont font = widget.font();
    // A font set in pixels reports a point size of -1, so the unit it was set in is the one
    // scaled. Pixels are held to at least 1, as Qt refuses 0.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * ratio);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * ratio))));
    widget.setFont(font);
}

bool hasOwnFontSize(const QWidget& widget) {
    // The attribute alone would also be set by a font that changes only weight or family; the mask
    // tells whether the size was set.
    return widget.testAttribute(Qt::WA_SetFont) && (widget.font().resolveMask() & QFont::SizeResolved);
}

void rescaleWidget(QWidget& widget, double ratio, bool window) {
    // The interface is no QObject, so qobject_cast cannot find it.
    if (auto* anew = dynamic_cast<MadeAnewAtTextSize*>(&widget)) {
        anew->makeAnew();
    } else {
        // Fonts inherit: a window and widgets with a size of their own are scaled; the others
        // follow their parent, so nothing is scaled twice.
        if (window || hasOwnFontSize(widget))
            scaleFont(widget, ratio);
        if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            // An icon that is not registered here gives nothing and is left alone. The icon size
            // goes along with the new icon, or the button would keep drawing it at the old one.
            if (const std::optional<QIcon> icon = Theme::symbolAnew(button->icon())) {
                button->setIcon(*icon);
                button->setIconSize(Theme::symbolSize(*icon));
            }
        }
    }
    if (QLayout* layout = widget.layout())
        layout->invalidate();
    widget.updateGeometry();
    widget.update();
    // Child widgets that are windows are passed over: rescaleText() reaches them as top-level
    // widgets, and would otherwise scale them twice.
    for (QObject* child : widget.children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            rescaleWidget(*childWidget, ratio, false);
    }
}

bool keepsItsOwnTextSize(const QWidget& window) {
    // The class name includes its namespace, so it is matched by part. Renaming such a class
    // changes whether its window is scaled.
    const QString name = QString::fromLatin1(window.metaObject()->className());
    return name.contains(u"SettingsWindow") || name.contains(u"StatusBar");
}

} // namespace

bool Theme::highContrast() {
    return contrast.load(std::memory_order_relaxed);
}
void Theme::setHighContrast(bool on) {
    contrast.store(on, std::memory_order_relaxed);
}
double Theme::textScale() {
    return std::bit_cast<double>(textScaleBits.load(std::memory_order_relaxed));
}
// Only stores the scale; rescaleText() changes the windows already open.
void Theme::setTextScale(double scale) {
    textScaleBits.store(std::bit_cast<quint64>(scale), std::memory_order_relaxed);
}
QFont Theme::font(double pointSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(fontPoints(pointSize));
    font.setWeight(weight);
    return font;
}
ColourWash Theme::chosenWash() {
    return chosenWashValue;
}
void Theme::setChosenWash(ColourWash chosen) {
    chosenWashValue = chosen;
}
void Theme::setLookProvider(LookProvider* provider) {
    lookProvider = provider;
}

bool Theme::reduceMotion() {
    return lookProvider && lookProvider->reduceMotion();
}

Appearance Theme::appearance(const QWidget* widget) {
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    // Dark is read from the palette itself: a window colour below the middle of the 0 to 255
    // lightness range, so #1E1E1E at 30 is dark.
    return Appearance{palette.color(QPalette::Window).lightness() < 128,
                      lookProvider && lookProvider->increasedContrast()};
}

QColor Theme::toQColor(const ThemeColor& colour) {
    return QColor::fromRgbF(float(colour.rgb.red), float(colour.rgb.green), float(colour.rgb.blue),
                            float(colour.alpha));
}

QColor Theme::color(const AdaptiveColor& colour, const QWidget* widget) {
    // Two sources of contrast meet here: the provider's, inside the appearance, and the
    // application's own switch.
    return toQColor(colour.resolve(appearance(widget), highContrast()));
}

QColor Theme::wash(ColourWash chosen, const QWidget* widget) {
    return color(ThemePalette::wash(chosen), widget);
}
QColor Theme::washEdge(ColourWash chosen, const QWidget* widget) {
    return color(ThemePalette::washEdge(chosen), widget);
}
QColor Theme::washSwatch(ColourWash chosen, const QWidget* widget) {
    // A wash without a swatch of its own shows the plain window colour.
    if (const auto swatch = ThemePalette::washSwatch(chosen))
        return color(*swatch, widget);
    return (widget ? widget->palette() : QApplication::palette()).color(QPalette::Window);
}
QColor Theme::chosenPastel(ColourWash chosen, const QWidget* widget) {
    return color(ThemePalette::chosenPastel(chosen), widget);
}
QColor Theme::chosenStrong(ColourWash chosen, const QWidget* widget) {
    if (const auto strong = ThemePalette::chosenStrong(chosen))
        return color(*strong, widget);
    return (widget ? widget->palette() : QApplication::palette()).color(QPalette::Highlight);
}
QColor Theme::columnBackground(const QWidget* widget) {
    return color(ThemePalette::columnBackground(), widget);
}
QColor Theme::waitingDot(const QWidget* widget) {
    return color({ThemeColor::bytes(0xFF, 0x95, 0x00), ThemeColor::bytes(0xFF, 0x9F, 0x0A), {}, {}}, widget);
}

double Theme::symbolSide(double pointSize) {
    // A whole number, so turning it into a QSize loses nothing: 13 points give 16.25 and a side of
    // 16.
    return std::round(pointSize * 1.25);
}

bool Theme::hasSymbol(const QString& name) {
    return name == customChecklist || QFile::exists(symbolPath(name));
}

QIcon Theme::symbol(const QString& name, double pointSize, QFont::Weight weight, const QString& label,
                    const QColor& tint, const QColor& onTint) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!hasSymbol(name) || !(pointSize > 0))
        return {};
    const double side = symbolSide(pointSize * textScale());
    return makeSymbol(
        SymbolSpec{name, pointSize, weight, label, tint, onTint, QSize(int(side), int(side)), std::nullopt});
}

QIcon Theme::symbol(const QString& name, double pointSize, QFont::Weight weight, const QString& label,
                    const AdaptiveColor& tint) {
    if (!hasSymbol(name) || !(pointSize > 0))
        return {};
    const double side = symbolSide(pointSize * textScale());
    // Both fixed tints stay invalid, so the adaptive one holds in the On state too.
    return makeSymbol(SymbolSpec{name, pointSize, weight, label, {}, {}, QSize(int(side), int(side)), tint});
}

QSize Theme::symbolSize(const QIcon& icon) {
    QMutexLocker lock(&symbolLock);
    const auto found = symbolSpecs().find(icon.cacheKey());
    return found == symbolSpecs().end() ? QSize() : found->second.size;
}

QString Theme::symbolLabel(const QIcon& icon) {
    QMutexLocker lock(&symbolLock);
    const auto found = symbolSpecs().find(icon.cacheKey());
    return found == symbolSpecs().end() ? QString() : found->second.label;
}

std::optional<QIcon> Theme::symbolAnew(const QIcon& icon) {
    SymbolSpec spec;
    {
        // The lock ends with this block because makeSymbol() takes the same mutex, which is not
        // recursive: held on, it would deadlock.
        QMutexLocker lock(&symbolLock);
        const auto found = symbolSpecs().find(icon.cacheKey());
        if (found == symbolSpecs().end())
            return std::nullopt;
        spec = found->second;
        // The old image is replaced; its entry goes with it.
        symbolSpecs().erase(found);
    }
    const double side = symbolSide(spec.points * textScale());
    spec.size = QSize(int(side), int(side));
    return makeSymbol(spec);
}

QImage Theme::squareChecklistImage(double pointSize, qreal devicePixelRatio) {
    const double side = symbolSide(pointSize);
    const QSize pixels(int(std::ceil(side * devicePixelRatio)), int(std::ceil(side * devicePixelRatio)));
    // A size that rounds to nothing gives a null image, on which no painter could begin.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    // The coordinates belong to a drawing of 120 points with a side of 150. At 24 points u is 0.2
    // and the side 30, so the 45 wide box becomes 9.
    const double u = pointSize / 120;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto line = [&](double y) {
        // Sets its own pen each time, as the boxes and the tick drawn between the two lines change
        // it.
        painter.setPen(QPen(Qt::black, 9.5 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(84 * u, y * u), QPointF(140 * u, y * u));
    };
    line(35.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(17 * u, 13.5 * u, 45 * u, 45 * u), 12 * u, 12 * u);
    // The tick is cut out of the filled box.
    QPainterPath tick;
    // The tick's points are fractions of the 45 wide box added to its corner: the first lies at 17
    // + 10.8 = 27.8 across and 13.5 + 23.85 = 37.35 down.
    tick.moveTo((17 + 0.24 * 45) * u, (13.5 + 0.53 * 45) * u);
    tick.lineTo((17 + 0.43 * 45) * u, (13.5 + 0.72 * 45) * u);
    tick.lineTo((17 + 0.77 * 45) * u, (13.5 + 0.30 * 45) * u);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0.13 * 45 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    // Back to normal drawing, or the second row would erase as the tick does.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    line(103.5);
    painter.setPen(QPen(Qt::black, 9 * u));
    painter.setBrush(Qt::NoBrush);
    // The stroke of 9 lies half outside the rect, so the empty box reaches from 17 to 62 across,
    // just as the filled one above does.
    painter.drawRoundedRect(QRectF(21.5 * u, 86 * u, 36 * u, 36 * u), 8 * u, 8 * u);
    return image;
}

void Theme::scaleApplicationFont(double scale) {
    // Without a QApplication, as in a console process, there is no application font to scale.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!unscaledApplicationFont) {
        // Until a scale other than 1 is asked for, nothing is kept or set and the desktop's font
        // stays in force.
        if (scale == 1.0)
            return;
        unscaledApplicationFont = QApplication::font();
    }
    // Scales from the kept font, not the present one: 10 points at 1.2 and then at 1.5 give 12 and
    // then 15, not 18.
    QFont font = *unscaledApplicationFont;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    // Setting the font makes Qt notify the widgets, so an equal font is not set again.
    if (QApplication::font() != font)
        QApplication::setFont(font);
}

void Theme::rescaleText(double oldScale, double newScale) {
    const std::optional<double> ratio = TextScale::rescaleRatio(oldScale, newScale);
    if (!ratio)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!keepsItsOwnTextSize(*window))
            rescaleWidget(*window, *ratio, true);
    }
    // After the windows, which now hold their sizes of their own: windows made later take it.
    scaleApplicationFont(newScale);
}

void Theme::refreshAllWindows() {
    for (QWidget* widget : QApplication::allWidgets()) {
        // Sent although the palettes may be unchanged: a contrast switch alters none, yet a
        // TextTint resolves its colour again at this event. Sending it directly means the tints
        // are up to date on return.
        QEvent change(QEvent::PaletteChange);
        QApplication::sendEvent(widget, &change);
        if (QLayout* layout = widget->layout())
            layout->invalidate();
        widget->update();
    }
}

QRectF Theme::gripRect(const QRectF& rect, bool vertical) {
    // The grip has a fixed size, centred and not clipped to the rect: upright in a 10 by 200 rect
    // at the origin, it starts at (3, 82).
    const QSizeF size = vertical ? QSizeF(4, 36) : QSizeF(36, 4);
    return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void Theme::drawGrip(QPainter& painter, const QRectF& rect, bool vertical, const QWidget* widget) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ThemePalette::gripColor(), widget));
    // A radius of 2 is half the grip's thickness and makes its ends round.
    painter.drawRoundedRect(gripRect(rect, vertical), 2, 2);
    painter.restore();
}

} // namespace brindlet
