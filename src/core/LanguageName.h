#pragma once

#include <QString>

namespace brindlet {

namespace LanguageName {

// The name of a language code's language in that language, each word capitalized as that
// language does it ("fr" gives Français, "pt-BR" gives Português); the code itself when there
// is no name for it.
QString native(const QString& code);

} // namespace LanguageName

} // namespace brindlet
