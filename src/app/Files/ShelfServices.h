#pragma once

namespace brindlet {

class ServiceTrace;

// What other applications hand to the shelf and the notes (the desktop's "Services"): here the
// desktop-entry actions and command-line options that reach the running copy.
class ShelfServices {
public:
    explicit ShelfServices(ServiceTrace& trace);
};

} // namespace brindlet
