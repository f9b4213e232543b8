#pragma once

#include <QString>

namespace brindlet {

class AppController;

// Drags column cards and sidebar icons.
class ColumnDragger {
public:
    explicit ColumnDragger(AppController& app);

private:
    AppController& m_app;
};

} // namespace brindlet
