#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QMenu;
class QWidget;

namespace brindlet {

// One of a column's own header buttons.
struct HeaderButton {
    // Drawn as a small rounded label in place of the symbol.
    struct Pill {
        QString text;
        std::optional<QColor> tint;
        std::optional<QColor> dot; // a small dot beside the text
    };

    // Runs with the pressed view: the button, or the overflow menu's anchor.
    struct Action {
        std::function<void(QWidget*)> run;
    };
    // Builds the button's menu anew at each press; the caller owns the menu.
    struct Menu {
        std::function<std::unique_ptr<QMenu>()> make;
    };
    using Kind = std::variant<Action, Menu>;

    QString id;
    QString symbol;
    QString title; // accessibility label; title when listed in a menu
    QString tooltip;
    bool isOn = false;
    std::optional<Pill> pill;
    Kind kind = Action{};

    // Whether the two look the same: every field but the kind.
    bool showsTheSame(const HeaderButton& other) const;
};

} // namespace brindlet
