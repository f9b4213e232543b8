#pragma once

#include "core/Markdown/TextEdit.h"

#include <QString>

namespace brindlet::test {

// Test texts mark the selection in place: "^" is a caret, "«…»" a selected stretch.
struct MarkedText {
    QString text;
    TextRange selection;

    static MarkedText parse(QString marked) {
        MarkedText result;
        const qsizetype caret = marked.indexOf(u'^');
        if (caret >= 0) {
            marked.remove(caret, 1);
            result.selection = {caret, 0};
        } else if (const qsizetype open = marked.indexOf(u'«'); open >= 0) {
            marked.remove(open, 1);
            const qsizetype close = marked.indexOf(u'»');
            marked.remove(close, 1);
            result.selection = {open, close - open};
        }
        result.text = marked;
        return result;
    }

    // The text with its selection marked, as parse() reads it.
    static QString format(QString text, TextRange selection) {
        if (selection.length == 0)
            return text.insert(selection.location, u'^');
        text.insert(selection.end(), u'»');
        return text.insert(selection.location, u'«');
    }

    static QString afterEdit(const QString& text, const TextEdit& edit) {
        return format(edit.applied(text), edit.selection);
    }
};

} // namespace brindlet::test
