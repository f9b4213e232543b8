#include "app/StatusItem/Brand.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources live in a static library: without this call the linker drops them.
static void initBrandResources() {
    Q_INIT_RESOURCE(brand);
}

namespace brindlet::Brand {
namespace {

// Drawn here rather than through the SVG icon plugin, so the mark never depends on a plugin
// being installed.
QIcon render(const QString& path, std::initializer_list<int> sizes) {
    static const bool initialized = (initBrandResources(), true);
    Q_UNUSED(initialized);
    QSvgRenderer renderer(path);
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

QIcon menuBarMark() {
    return render(QStringLiteral(":/icons/brindlet-tray.svg"), {16, 22, 24, 32, 44, 48, 64});
}

QIcon applicationIcon() {
    return render(QStringLiteral(":/icons/brindlet.svg"), {16, 24, 32, 48, 64, 128, 256});
}

} // namespace brindlet::Brand
