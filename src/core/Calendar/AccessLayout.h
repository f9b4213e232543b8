#pragma once

#include <QRect>

namespace brindlet {

// Where the calendar access prompt puts its symbol, title, explanation and button: centred, and
// as the column gets lower the explanation goes first, then the symbol, then the title.
namespace AccessLayout {

struct Input {
    int width = 0;
    int height = 0;
    int titleHeight = 18;
    int detailHeight = 30;
    bool titleFits = true;
    bool detailFits = true;
    int buttonWidth = 0;
};

struct Frames {
    bool symbolShows = false;
    bool titleShows = false;
    bool detailShows = false;
    bool buttonShows = false;
    QRect symbol;
    QRect title;
    QRect detail;
    QRect button;
};

// The text column is the width less 16 on either side.
inline int textWidth(int width) {
    return width - 32 > 0 ? width - 32 : 0;
}
Frames place(const Input& input);

} // namespace AccessLayout

} // namespace brindlet
