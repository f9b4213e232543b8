/*
 * Turns a web engine error number into a sentence in the user's language: certificate errors by
 * their range, others by a switch, and the remaining ones by a general sentence that carries the
 * number.
 */
#include "web/Pages/LoadErrors.h"

#include <QCoreApplication>

namespace brindlet {

QString LoadErrors::description(int engineCode) {
    // The lambda gets its text as a variable, which lupdate cannot collect, so each literal is
    // marked with QT_TRANSLATE_NOOP. Both must name the same context, or the translation is not
    // found at run time.
    const auto text = [](const char* source) { return QCoreApplication::translate("LoadErrors", source); };
    // The engine's network error codes; certificate errors lie from -200 to -299.
    if (engineCode <= -200 && engineCode > -300)
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The server's certificate is not valid."));
    switch (engineCode) {
    case -7:
    case -118:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The request timed out."));
    case -21:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The network connection changed."));
    case -100:
    case -101:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The server ended the connection."));
    case -102:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The server refused the connection."));
    case -105:
    case -137:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The server's address could not be found."));
    case -106:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The computer is not connected to the internet."));
    case -104:
    case -109:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The server cannot be reached."));
    case -310:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The page redirects too many times."));
    case -312:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "Pages may not use the address's port."));
    case -324:
        return text(QT_TRANSLATE_NOOP("LoadErrors", "The server sent nothing."));
    // The number is put in after translation, so one entry serves all codes: -2 gives "The
    // connection failed (error -2)."
    default:
        //: %1 is the web engine's error number
        return QCoreApplication::translate("LoadErrors", "The connection failed (error %1).").arg(engineCode);
    }
}

} // namespace brindlet
