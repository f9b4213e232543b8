#include "app/Kit/Settings/SettingsFonts.h"

#include "app/Look/Theme.h"

#include <QApplication>

namespace brindlet {

QFont settingsFont(double points, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(points * Theme::textScale());
    font.setWeight(weight);
    return font;
}

} // namespace brindlet
