#pragma once

#include <QUrl>

namespace brindlet {

// What a navigation asks.
struct NavigationRequest {
    enum class Type { linkClicked, typed, formSubmitted, backForward, reload, redirect, other };

    QUrl url;
    Type type = Type::other;
    // The frame the navigation loads in; a new-window request counts as the main frame.
    bool isMainFrame = true;
};

} // namespace brindlet
