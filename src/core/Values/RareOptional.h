#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <optional>
#include <utility>

namespace brindlet {

// An optional value held apart, for fields that most of many records leave out: one pointer in
// the record instead of the whole value. Copies share the value, which is never changed in place;
// assigning replaces it. Reads as std::optional does.
template <typename T> class RareOptional {
public:
    RareOptional() = default;
    RareOptional(std::nullopt_t) {}
    RareOptional(const T& value) : m_box(new Box{{}, value}) {}
    RareOptional(T&& value) : m_box(new Box{{}, std::move(value)}) {}
    RareOptional(const std::optional<T>& value) {
        if (value)
            m_box = new Box{{}, *value};
    }

    bool has_value() const { return bool(m_box); }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return m_box->value; }
    const T* operator->() const { return &m_box->value; }
    const T& value() const {
        if (!m_box)
            throw std::bad_optional_access();
        return m_box->value;
    }
    template <typename U> T value_or(U&& fallback) const {
        return m_box ? m_box->value : T(std::forward<U>(fallback));
    }
    void reset() { m_box.reset(); }
    operator std::optional<T>() const { return m_box ? std::optional<T>(m_box->value) : std::nullopt; }

    friend bool operator==(const RareOptional& a, const RareOptional& b) {
        return a.m_box == b.m_box || (a.m_box && b.m_box && a.m_box->value == b.m_box->value);
    }
    friend bool operator==(const RareOptional& a, const std::optional<T>& b) {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend bool operator==(const RareOptional& a, const T& b) { return a && *a == b; }
    friend bool operator==(const RareOptional& a, std::nullopt_t) { return !a; }

private:
    struct Box : QSharedData {
        T value;
    };
    QExplicitlySharedDataPointer<const Box> m_box;
};

} // namespace brindlet
