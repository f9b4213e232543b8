#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace brindlet {

// Where a saved window frame goes on the screens there are now. Screen coordinates with y
// upwards; screens are the displays' window areas.
namespace FloatingPlacement {

// A frame still in sight stays as it is; otherwise it moves to its screen at the same relative
// position it had on the screen it was saved on, shrunk to that screen but never below `minimum`.
// No screens: the frame unchanged.
QRectF place(const QRectF& frame, const std::optional<QRectF>& savedOn, const QList<QRectF>& screens,
             const QSizeF& minimum);

// The screen holding the largest part of the frame, else the one nearest its centre; the first
// wins a tie. None only for an empty list.
std::optional<QRectF> screen(const QRectF& frame, const QList<QRectF>& screens);

// Whether every corner of the frame, 1 pt inside, lies on some screen (maximum edges outside).
bool inSight(const QRectF& frame, const QList<QRectF>& screens);

} // namespace FloatingPlacement

} // namespace brindlet
