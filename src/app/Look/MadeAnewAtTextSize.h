#pragma once

namespace brindlet {

// A view that rebuilds itself at a new text size instead of having its fonts scaled.
class MadeAnewAtTextSize {
public:
    virtual ~MadeAnewAtTextSize() = default;
    // Rebuilds the view at the current Theme::textScale().
    virtual void makeAnew() = 0;
};

} // namespace brindlet
