/*
 * Writes blocks to a debug stream as one line, the block's operator using those of its kind and
 * its lines.
 */
#include "core/Markdown/MarkdownBlock.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const MarkdownBlock::Kind& kind) {
    // Restores the caller's spacing on return; without it nospace() would last into whatever is
    // written next.
    const QDebugStateSaver saver(debug);
    debug.nospace();
    switch (kind.type) {
    case MarkdownBlock::Kind::Type::code:
        debug << "code(" << kind.language << ')';
        break;
    case MarkdownBlock::Kind::Type::table:
        debug << (kind.boxDrawn ? "table(box drawn)" : "table");
        break;
    case MarkdownBlock::Kind::Type::diagram:
        debug << "diagram";
        break;
    }
    return debug;
}

QDebug operator<<(QDebug debug, const MarkdownBlock::Lines& lines) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "lines " << lines.first << ".." << lines.last;
    return debug;
}

QDebug operator<<(QDebug debug, const MarkdownBlock& block) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "MarkdownBlock(" << block.kind << ", " << block.lines << ", " << block.range << ')';
    return debug;
}

} // namespace brindlet
