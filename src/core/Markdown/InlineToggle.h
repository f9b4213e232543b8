#pragma once

namespace brindlet {

// "**", "*", "~~" and "`" around a stretch of text.
enum class InlineToggle { bold, italic, strikethrough, code };

} // namespace brindlet
