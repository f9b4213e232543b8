/*
 * Answers questions about the real screens by asking Qt anew and converting its rectangles to the
 * application's coordinates, with the primary screen's geometry as the reference. The constructor
 * ties Qt's screen signals to changed(). The queries take their order from screens() and their
 * content from describe(), and keep no copy, so a listener should ask again after changed().
 */
#include "platform/Displays/ScreenDisplays.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace brindlet {

ScreenDisplays::ScreenDisplays(QObject* parent) : Displays(parent) {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a GUI application there are no screen signals to connect.
    if (!gui)
        return;
    connect(gui, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // Observed before the announcement, so later changes of the new screen are reported too.
        observe(screen);
        emit changed();
    });
    connect(gui, &QGuiApplication::screenRemoved, this, &Displays::changed);
    connect(gui, &QGuiApplication::primaryScreenChanged, this, &Displays::changed);
    for (QScreen* screen : QGuiApplication::screens())
        observe(screen);
}

void ScreenDisplays::observe(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &Displays::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &Displays::changed);
}

QList<QScreen*> ScreenDisplays::screens() {
    QList<QScreen*> list = QGuiApplication::screens();
    // Index 0 is already in place and -1 is not in the list. With C primary, A, B, C becomes C, A,
    // B.
    if (QScreen* primary = QGuiApplication::primaryScreen(); primary && list.indexOf(primary) > 0) {
        list.removeOne(primary);
        list.prepend(primary);
    }
    return list;
}

ScreenCoordinates ScreenDisplays::coordinates() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return ScreenCoordinates(primary ? QRectF(primary->geometry()) : QRectF());
}

quint32 ScreenDisplays::screenNumber(const QString& name) {
    if (name.isEmpty())
        return 0;
    // FNV-1a: the same output name gives the same number in every run.
    quint32 hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        // The cast keeps a signed char from spreading its sign over the upper bits, which would
        // change the number for names outside ASCII. The multiplication wraps at 32 bits.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // Zero is kept for screens without a name.
    return hash == 0 ? 1 : hash;
}

DisplayInfo ScreenDisplays::describe(const QScreen& screen, const ScreenCoordinates& coordinates) {
    return DisplayInfo::fromScreen(screenNumber(screen.name()), coordinates.fromQt(QRectF(screen.geometry())),
                                   coordinates.fromQt(QRectF(screen.availableGeometry())));
}

QList<DisplayInfo> ScreenDisplays::all() const {
    const ScreenCoordinates conversion = coordinates();
    QList<DisplayInfo> displays;
    for (const QScreen* screen : screens())
        displays.append(describe(*screen, conversion));
    return displays;
}

std::optional<DisplayInfo> ScreenDisplays::displayContaining(const QPointF& point) const {
    // A point on an edge shared by two displays goes to the earlier one, so the primary wins.
    for (const DisplayInfo& display : all()) {
        if (display.contains(point))
            return display;
    }
    return std::nullopt;
}

QList<QRectF> ScreenDisplays::windowAreas() const {
    const ScreenCoordinates conversion = coordinates();
    QList<QRectF> areas;
    for (const QScreen* screen : screens())
        areas.append(conversion.fromQt(QRectF(screen->availableGeometry())));
    return areas;
}

DisplayInfo ScreenDisplays::displayUnderPointer() const {
    const ScreenCoordinates conversion = coordinates();
    // The cursor position is in Qt's coordinates and must be converted before the lookup.
    if (auto display = displayContaining(conversion.fromQt(QPointF(QCursor::pos()))))
        return *display;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return describe(*primary, conversion);
    return DisplayInfo::makeVirtual(QSizeF(1440, 900), false);
}

} // namespace brindlet
