#include "app/StatusItem/Brand.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources live in a static library: without this call the linker drops them.
static void initBrandResources() {
    Q_INIT_RESOURCE(brand);
}

namespace brindlet::Brand {
namespace {

// The tray mark's own colour, and the one it takes on light panels.
constexpr char lightInk[] = "#e8e8e8";
constexpr char darkInk[] = "#2b2b2b";

// Drawn here rather than through the SVG icon plugin, so the mark never depends on a plugin
// being installed.
// `ink` takes the place of the drawing's own colour.
QIcon render(const QString& path, std::initializer_list<int> sizes, const QByteArray& ink = {}) {
    static const bool initialized = (initBrandResources(), true);
    Q_UNUSED(initialized);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (!ink.isEmpty())
        svg.replace(lightInk, ink);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon menuBarMark(bool forDarkPanel) {
    return render(QStringLiteral(":/icons/brindlet-tray.svg"), {16, 22, 24, 32, 44, 48, 64},
                  forDarkPanel ? QByteArray() : QByteArray(darkInk));
}

QIcon applicationIcon() {
    return render(QStringLiteral(":/icons/brindlet.svg"), {16, 24, 32, 48, 64, 128, 256});
}

} // namespace brindlet::Brand
