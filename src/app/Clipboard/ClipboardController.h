#pragma once

#include "app/Environment/StandInContent.h"

namespace brindlet {

class ClipboardService;

// The clipboard column's content.
class ClipboardController : public StandInContent {
public:
    ClipboardController(ServiceTrace& trace, ClipboardService& service);
    // Discards the clips deleted in this run for good; empties the undo and redo lists.
    void forgetDeleted();
    void refresh();

private:
    ClipboardService& m_service;
};

} // namespace brindlet
