/*
 * Prints one scroll sample for debugging, naming the precise and inverted flags only when set and
 * giving both phases as their enum numbers, 0 for none.
 */
#include "core/Panel/ScrollSample.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const ScrollSample& sample) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ScrollSample(deltaY " << sample.deltaY << (sample.isPrecise ? ", precise" : "")
                    << (sample.isInverted ? ", inverted" : "") << ", phase " << int(sample.phase)
                    << ", momentum " << int(sample.momentumPhase) << ", at " << sample.time << ')';
    return debug;
}

} // namespace brindlet
