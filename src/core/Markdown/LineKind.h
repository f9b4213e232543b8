#pragma once

#include <optional>

namespace brindlet {

// The class of one line of Markdown text. Only the fields of its type are set; the others stay 0 so
// that equality compares what matters.
struct LineKind {
    enum class Type {
        heading,
        bullet,
        task,
        ordered,
        blank,
        paragraph,
        quote,
        rule,
        fence,
        code,
        table,
        diagram
    };

    Type type = Type::paragraph;
    int level = 0; // number of '#' for a heading, list level for list items
    bool checked = false;
    int number = 0;

    static LineKind heading(int level) { return {Type::heading, level, false, 0}; }
    static LineKind bullet(int level) { return {Type::bullet, level, false, 0}; }
    static LineKind task(int level, bool checked) { return {Type::task, level, checked, 0}; }
    static LineKind ordered(int level, int number) { return {Type::ordered, level, false, number}; }
    static LineKind of(Type type) { return {type, 0, false, 0}; }

    bool isList() const { return type == Type::bullet || type == Type::task || type == Type::ordered; }
    std::optional<int> listLevel() const { return isList() ? std::optional<int>(level) : std::nullopt; }

    bool operator==(const LineKind&) const = default;
};

} // namespace brindlet
