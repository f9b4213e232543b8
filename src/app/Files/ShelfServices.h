#pragma once

#include "core/Files/ShelfTransfer.h"

#include <QStringList>
#include <functional>

namespace brindlet {

class FilesController;
class ServiceTrace;

// What other applications hand to the shelf and the notes (the desktop's "Services"): here the
// desktop-entry actions and command-line options that reach the running copy.
class ShelfServices {
public:
    explicit ShelfServices(ServiceTrace& trace);

    // Copies, moves or links the files into the shelf folder once it is resolved, then calls
    // `sent`; nothing happens while the shelf is missing.
    static void send(FilesController& files, ShelfTransfer transfer, const QStringList& paths,
                     std::function<void()> sent);
};

} // namespace brindlet
