#pragma once

#include "app/Environment/StandInContent.h"

namespace brindlet {

class ClipboardService;

// The clipboard column's content: for now how many clips are kept and whether copies are kept.
class ClipboardController : public StandInContent {
public:
    ClipboardController(ServiceTrace& trace, ClipboardService& service);
    // Discards the clips deleted in this run for good; empties the undo and redo lists.
    void forgetDeleted();
    void refresh();
    // The count of clips and the state of keeping, as the column shows it.
    QString message() const;

private:
    ClipboardService& m_service;
};

} // namespace brindlet
