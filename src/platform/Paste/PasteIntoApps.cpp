/*
 * Pastes by posting a key chord, and answers both permission questions by testing whether XTest
 * can be reached, so ask() shows no prompt.
 */
#include "platform/Paste/PasteIntoApps.h"

#include "core/Log.h"
#include "platform/Paste/SyntheticKeys.h"

#include <QCoreApplication>
#include <QThread>

namespace brindlet {
namespace {
constexpr quint32 controlLeftKeySym = 0xffe3;
constexpr quint32 vKeySym = 0x0076;
} // namespace

PasteIntoApps::PasteIntoApps(QString settingsAddress) : m_settingsAddress(std::move(settingsAddress)) {}

bool PasteIntoApps::isAllowed() const {
    return SyntheticKeys::isAvailable();
}

bool PasteIntoApps::ask() {
    return isAllowed();
}

void PasteIntoApps::pasteIntoFront() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // Control stands first because chord() presses in list order and releases in reverse, which
    // keeps it down around the V.
    if (!SyntheticKeys::chord({controlLeftKeySym, vKeySym}))
        qCWarning(Log::paste()) << "paste into the front application failed: no XTest or no key for V";
}

} // namespace brindlet
