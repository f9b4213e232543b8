#pragma once

#include "core/Clipboard/ColorFormat.h"

#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

// Colours copied as text (hex, rgb()/rgba(), hsl()/hsla()) read into red, green, blue, alpha in
// 0...1, and components written back in a chosen notation.
namespace ColorText {

std::optional<QList<double>> components(const QString& text);
// Nothing for `asCopied`.
std::optional<QString> text(const QList<double>& components, ColorFormat format);

} // namespace ColorText

} // namespace brindlet
