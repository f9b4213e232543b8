#pragma once

namespace brindlet {

// The flash state of a spring-loaded drop target: it is painted brighter (isOn) on each emphasized
// flash from the third one on, just before it springs open.
struct SpringBlink {
    enum class Highlight { none, standard, emphasized };

    int pulses = 0;
    Highlight last = Highlight::none;
    bool isOn = false;

    // Takes the drag's new spring-loading highlight.
    void highlightChanged(Highlight highlight);

    friend bool operator==(const SpringBlink&, const SpringBlink&) = default;
};

} // namespace brindlet
