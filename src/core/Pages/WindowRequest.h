#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// What a page may ask of the window it shows in: its own window.resizeTo, resizeBy, moveTo and
// moveBy, with their two numbers.
struct WindowRequest {
    enum class Kind { resizeTo, resizeBy, moveTo, moveBy };

    Kind kind = Kind::moveBy;
    double a = 0; // width or x
    double b = 0; // height or y

    // Nothing for an unknown kind (compared exactly) and for numbers that are not finite or whose
    // magnitude reaches 100000.
    static std::optional<WindowRequest> make(const QString& kind, double a, double b);

    friend bool operator==(const WindowRequest&, const WindowRequest&) = default;
};

} // namespace brindlet
