#pragma once

#include <QList>
#include <QtGlobal>

namespace brindlet {

// Key presses posted through the X server's XTest extension on Qt's own display connection.
namespace SyntheticKeys {
// Whether the session has an X11 display with XTest.
bool isAvailable();
// Presses the keys (X11 keysyms) in order, then releases them in reverse order. Answers false,
// posting nothing, when XTest is missing or a key has no key code on this keyboard.
bool chord(const QList<quint32>& keySyms);
} // namespace SyntheticKeys

} // namespace brindlet
