/*
 * Pairs the kind of an inline mark with its address, which stays empty unless it is built by
 * link().
 */
#pragma once

#include <QString>

namespace brindlet {

struct InlineKind {
    enum class Type { link, bold, italic, boldItalic, strike, code };

    Type type = Type::code;
    QString url; // links only

    static InlineKind link(const QString& url) { return {Type::link, url}; }
    static InlineKind of(Type type) { return {type, {}}; }

    bool operator==(const InlineKind&) const = default;
};

} // namespace brindlet
