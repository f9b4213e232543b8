/*
 * Decides from the column's height which parts fit, then stacks them in one vertically centred
 * block that ends with the button. The tests must keep their order, since the symbol and the title
 * count the explanation only when it was kept.
 */
#include "core/Calendar/AccessLayout.h"

#include <algorithm>
#include <cmath>

namespace brindlet::AccessLayout {

Frames place(const Input& in) {
    constexpr int symbolBlock = 44;
    constexpr int button = 24;
    const int tw = textWidth(in.width);
    const int titleBlock = in.titleFits ? in.titleHeight + 4 : 0;
    const int detailBlock = in.detailFits ? in.detailHeight + 12 : 0;
    Frames frames;
    // With the default heights the explanation needs 42 + 22 + 44 + 24 + 16 = 148; without it the
    // symbol needs 106, and the title alone 54.
    frames.detailShows = in.detailFits && detailBlock + titleBlock + symbolBlock + button + 16 <= in.height;
    const int shownDetail = frames.detailShows ? detailBlock : 0;
    frames.symbolShows = shownDetail + titleBlock + symbolBlock + button + 16 <= in.height;
    frames.titleShows =
        in.titleFits &&
        shownDetail + (frames.symbolShows ? symbolBlock : 0) + titleBlock + button + 8 <= in.height;
    frames.buttonShows = in.height >= button;
    const int content = (frames.symbolShows ? symbolBlock : 0) +
                        (frames.titleShows ? in.titleHeight + 4 : 0) +
                        (frames.detailShows ? in.detailHeight + 12 : 0);
    const int top = int(std::round((in.height - content - button) * 0.5));
    const int lowest = content + button + 16 <= in.height ? 8 : 0;
    // In a column lower than the button, top is negative and 0 takes over.
    int y = std::max(top, lowest);
    if (frames.symbolShows) {
        frames.symbol = QRect(0, y, in.width, 36);
        y += symbolBlock;
    }
    if (frames.titleShows) {
        frames.title = QRect(16, y, tw, in.titleHeight);
        y += in.titleHeight + 4;
    }
    if (frames.detailShows) {
        frames.detail = QRect(16, y, tw, in.detailHeight);
        y += in.detailHeight + 12;
    }
    const int w = std::min(in.buttonWidth, tw);
    // The button is kept within the column's bottom edge and no wider than the text.
    frames.button =
        QRect(int(std::round((in.width - w) * 0.5)), std::min(std::max(in.height - button, 0), y), w, button);
    return frames;
}

} // namespace brindlet::AccessLayout
