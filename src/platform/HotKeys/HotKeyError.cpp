/*
 * Turns a HotKeyError into text in two forms: a sentence translated through Qt for the user, and a
 * fixed identifier that ignores the interface language. Neither switch has a default case, so a
 * compiler that warns about unhandled enumerators can point out both places when a new error is
 * added.
 */
#include "platform/HotKeys/HotKeyError.h"

#include <QCoreApplication>

namespace brindlet {

QString description(HotKeyError error) {
    switch (error) {
    case HotKeyError::unavailable:
        return QCoreApplication::translate("brindlet::HotKeyError",
                                           "Global shortcuts are unavailable in this desktop session.");
    case HotKeyError::noKeyCode:
        return QCoreApplication::translate("brindlet::HotKeyError",
                                           "This key cannot be used as a global shortcut on this keyboard.");
    case HotKeyError::taken:
        return QCoreApplication::translate("brindlet::HotKeyError",
                                           "Another application already uses this shortcut.");
    case HotKeyError::failed:
        return QCoreApplication::translate("brindlet::HotKeyError",
                                           "The desktop refused this global shortcut.");
    }
    // Reached only by a value that is no enumerator, such as a cast integer; the result is then a
    // null string.
    return {};
}

const char* errorName(HotKeyError error) {
    switch (error) {
    case HotKeyError::unavailable:
        return "HotKeyError::unavailable";
    case HotKeyError::noKeyCode:
        return "HotKeyError::noKeyCode";
    case HotKeyError::taken:
        return "HotKeyError::taken";
    case HotKeyError::failed:
        return "HotKeyError::failed";
    }
    return "HotKeyError";
}

} // namespace brindlet
