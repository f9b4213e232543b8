/*
 * Takes the application's font and changes only its weight and its size, which goes through
 * fontPoints first.
 */
#include "app/Kit/Settings/SettingsFonts.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"

#include <QApplication>

namespace brindlet {

QFont settingsFont(double points, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(fontPoints(points));
    font.setWeight(weight);
    return font;
}

} // namespace brindlet
