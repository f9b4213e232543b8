#pragma once

namespace brindlet {

// "# ", "## ", "### " or no marker at the line's start.
enum class ParagraphStyle { title, heading, subheading, body };

} // namespace brindlet
