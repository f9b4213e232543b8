#pragma once

#include <QString>

namespace brindlet {

// What a failed load's network error means to the user, in the user's language; the engine's own
// text is a code name ("net::ERR_CONNECTION_REFUSED").
namespace LoadErrors {

QString description(int engineCode);

} // namespace LoadErrors

} // namespace brindlet
