/*
 * Stores a set of hold kinds as bits in one int, so that union, intersection and containment are
 * single bit operations that also work at compile time. Only insert() and remove() change a set in
 * place; the other set operations return a new one.
 */
#pragma once

#include <initializer_list>

class QDebug;

namespace brindlet {

// What keeps the panel open while it lasts, one bit per kind; a set of them.
class PanelHolds {
public:
    // Each member is a power of two of its own. Two members sharing a bit would be mixed up by
    // contains() and remove().
    enum Member : int {
        menu = 1,
        popover = 2,
        drag = 4,
        sheet = 8,
        textEditing = 16,
        modal = 32,
    };

    constexpr PanelHolds() = default;
    constexpr explicit PanelHolds(int rawValue) : m_raw(rawValue) {}
    // Not explicit, so a single member can stand where a set is expected, as in
    // contains(PanelHolds::menu).
    constexpr PanelHolds(Member member) : m_raw(member) {}
    // The union of the members: {PanelHolds::menu, PanelHolds::drag} has the raw value 5.
    constexpr PanelHolds(std::initializer_list<Member> members) {
        for (Member member : members)
            m_raw |= member;
    }

    constexpr int rawValue() const { return m_raw; }
    constexpr bool isEmpty() const { return m_raw == 0; }
    // Needs every bit of the other set: 5 contains 4 but not 6, and any set contains the empty
    // one.
    constexpr bool contains(PanelHolds other) const { return (m_raw & other.m_raw) == other.m_raw; }
    constexpr bool isSubset(PanelHolds of) const { return of.contains(*this); }
    constexpr bool isSuperset(PanelHolds of) const { return contains(of); }
    constexpr bool isDisjoint(PanelHolds with) const { return (m_raw & with.m_raw) == 0; }

    constexpr PanelHolds united(PanelHolds other) const { return PanelHolds(m_raw | other.m_raw); }
    constexpr PanelHolds intersected(PanelHolds other) const { return PanelHolds(m_raw & other.m_raw); }
    constexpr PanelHolds symmetricDifference(PanelHolds other) const {
        return PanelHolds(m_raw ^ other.m_raw);
    }
    constexpr PanelHolds subtracting(PanelHolds other) const { return PanelHolds(m_raw & ~other.m_raw); }

    constexpr void insert(PanelHolds other) { m_raw |= other.m_raw; }
    constexpr void remove(PanelHolds other) { m_raw &= ~other.m_raw; }

    friend constexpr bool operator==(PanelHolds, PanelHolds) = default;

private:
    int m_raw = 0;
};

QDebug operator<<(QDebug debug, const PanelHolds& holds);

} // namespace brindlet
