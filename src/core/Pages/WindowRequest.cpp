/*
 * Checks a page's window call before it becomes a value: the two numbers first, then the kind by
 * its exact name.
 */
#include "core/Pages/WindowRequest.h"

#include <cmath>

namespace brindlet {

std::optional<WindowRequest> WindowRequest::make(const QString& kind, double a, double b) {
    constexpr double limit = 100000;
    // NaN compares false with the limit, so only the isfinite tests stop it. 99999.5 passes,
    // -100000 does not.
    if (!std::isfinite(a) || !std::isfinite(b) || std::abs(a) >= limit || std::abs(b) >= limit)
        return std::nullopt;
    if (kind == u"resizeTo")
        return WindowRequest{Kind::resizeTo, a, b};
    if (kind == u"resizeBy")
        return WindowRequest{Kind::resizeBy, a, b};
    if (kind == u"moveTo")
        return WindowRequest{Kind::moveTo, a, b};
    if (kind == u"moveBy")
        return WindowRequest{Kind::moveBy, a, b};
    return std::nullopt;
}

} // namespace brindlet
