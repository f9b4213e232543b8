/*
 * Builds a key press for tests from a key, its modifiers and up to two texts, both empty by
 * default.
 */
#pragma once

#include "core/Text/KeyPress.h"

namespace brindlet::test {

inline KeyPress press(int key, Qt::KeyboardModifiers modifiers, QString unmodified = {}, QString text = {}) {
    KeyPress event;
    event.key = key;
    event.modifiers = modifiers;
    event.unmodifiedText = std::move(unmodified);
    event.text = std::move(text);
    return event;
}

} // namespace brindlet::test
