#pragma once

#include <QString>

class QPainter;
class QRectF;
class QWidget;

namespace brindlet {

// What disclosures say of their state: "Open" or "Closed".
QString disclosureValue(bool open);

// The chevron of the settings' disclosures, pointing right when closed and down when open;
// `turn` runs from 0 (closed) to 1 (open).
void drawDisclosureChevron(QPainter& painter, const QRectF& box, double turn, const QWidget* widget);

} // namespace brindlet
