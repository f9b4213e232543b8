#pragma once

#include "core/Timers/MinuteTick.h"

#include <QObject>

class QWidget;

namespace brindlet {

// A minute tick that runs while its view shows: switched on when the view is shown (and at once
// when it shows already), off when it is hidden.
class ShownMinuteTick final : public QObject {
public:
    ShownMinuteTick(QWidget& view, Clock& clock, std::function<void()> tick);

    bool isActive() const { return m_tick.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MinuteTick m_tick;
};

} // namespace brindlet
