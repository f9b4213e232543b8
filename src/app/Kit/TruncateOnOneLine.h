#pragma once

#include <Qt>

class QLabel;
class QString;

namespace brindlet {

// Makes a label show one line, cut with an ellipsis (at the tail unless `mode` says otherwise) when
// it is narrower than its text.
// The label keeps its full text (text() and the accessible name stay whole); only the drawing is cut,
// so later setText() calls are cut too. The label may shrink below its text's width in a layout.
void truncateOnOneLine(QLabel* label, Qt::TextElideMode mode = Qt::ElideRight);

// The text as a label made by truncateOnOneLine() draws it at its current width.
QString truncatedText(const QLabel* label);

} // namespace brindlet
