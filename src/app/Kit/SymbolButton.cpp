/*
 * Builds a flat, icon-only tool button around a theme symbol, sized as the theme reports.
 */
#include "app/Kit/SymbolButton.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QToolButton>

namespace brindlet {

QToolButton* symbolButton(const QString& symbol, double pointSize, const QString& label, QWidget* parent) {
    auto* button = new QToolButton(parent);
    const QIcon icon = Theme::symbol(symbol, pointSize, QFont::Medium, label, ThemePalette::secondaryIcon());
    button->setIcon(icon);
    const QSize size = Theme::symbolSize(icon);
    // Without a valid size the button keeps its style's default icon size.
    if (size.isValid())
        button->setIconSize(size);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(label);
    return button;
}

} // namespace brindlet
