#include "app/Files/ShelfServices.h"

#include "app/Environment/ServiceTrace.h"

namespace brindlet {

ShelfServices::ShelfServices(ServiceTrace& trace) {
    trace.note(QStringLiteral("services.make"));
}

} // namespace brindlet
