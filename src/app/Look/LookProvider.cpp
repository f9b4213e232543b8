/*
 * Stores the look values and emits changed() after storing them, so that listeners read the new
 * ones; equal values stay silent.
 */
#include "app/Look/LookProvider.h"

namespace brindlet {

LookProvider::LookProvider(QObject* parent) : QObject(parent) {}

LookProvider::LookProvider(Values values, QObject* parent) : QObject(parent), m_values(values) {}

void LookProvider::setValues(const Values& values) {
    if (values == m_values)
        return;
    m_values = values;
    emit changed();
}

} // namespace brindlet
