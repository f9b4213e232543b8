/*
 * Gathers the desktop's answers over D-Bus and combines them into the values LookProvider
 * publishes. The constructor sets fallback values, subscribes to changes and asks for each key;
 * replies and later signals both go through take(), which stores the answer, and then update(),
 * which works out all three values anew. Replies may arrive in any order, since each key has a
 * member of its own and update() copes with those still empty.
 */
#include "app/Look/DesktopLookProvider.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace brindlet {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");

// The portal wraps values in one or two variants.
QVariant unwrap(QVariant value) {
    // A variant holding a variant holding 1 takes two rounds and gives 1; a bare value passes
    // through untouched.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool paletteIsDark() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

// The palette is read once, before Brindlet sets its own: later it holds Brindlet's theme, not the desktop's.
DesktopLookProvider::DesktopLookProvider(QObject* parent)
    : LookProvider(parent), m_paletteDark(paletteIsDark()) {
    update();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(Log::look()) << "look: no session bus; dark appearance from the palette";
        return;
    }
    // Subscribed before the reads, so that a change made while they are under way is not missed.
    // The slot is looked up by its text, so its name and parameter types must match the
    // declaration.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(appearanceGroup, QStringLiteral("color-scheme"));
    read(appearanceGroup, QStringLiteral("contrast"));
    read(gnomeInterface, QStringLiteral("enable-animations"));
    read(gnomeA11y, QStringLiteral("high-contrast"));
    read(kdeGlobals, QStringLiteral("AnimationDurationFactor"));
}

void DesktopLookProvider::read(const QString& group, const QString& key) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << group << key;
    // The call does not block. The watcher is a child of the provider, so one still waiting is
    // destroyed with it and its handler does not run afterwards.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
        // Deleted later, because the watcher's own signal is still being handled here.
        watcher->deleteLater();
        const QDBusPendingReply<QVariant> reply = *watcher;
        // A missing portal or key leaves the fallback in place.
        if (reply.isValid() && take(group, key, reply.value()))
            update();
    });
}

void DesktopLookProvider::settingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value) {
    if (take(group, key, value.variant()))
        update();
}

bool DesktopLookProvider::take(const QString& group, const QString& key, const QVariant& wrapped) {
    const QVariant value = unwrap(wrapped);
    if (group == appearanceGroup && key == u"color-scheme") {
        // 1 prefers dark, 2 prefers light, 0 says nothing.
        const uint scheme = value.toUInt();
        // 0 leaves this empty, which sends update() back to the palette; 1 gives true, and 2 or
        // any higher number gives false.
        m_portalDark = scheme == 0 ? std::nullopt : std::optional(scheme == 1);
    } else if (group == appearanceGroup && key == u"contrast") {
        m_portalContrast = value.toUInt() == 1;
    } else if (group == gnomeInterface && key == u"enable-animations") {
        m_gnomeAnimations = value.toBool();
    } else if (group == gnomeA11y && key == u"high-contrast") {
        m_gnomeContrast = value.toBool();
    } else if (group == kdeGlobals && key == u"AnimationDurationFactor") {
        bool ok = false;
        const double factor = value.toDouble(&ok);
        m_kdeAnimationFactor = ok ? std::optional(factor) : std::nullopt;
    } else {
        return false;
    }
    return true;
}

void DesktopLookProvider::update() {
    Values values;
    values.dark = m_portalDark.value_or(m_paletteDark);
    values.increasedContrast = m_portalContrast.value_or(false) || m_gnomeContrast.value_or(false);
    // Each test first checks that the key was answered, so a missing one does not ask for reduced
    // motion. A factor of 0 does, 0.5 does not, and either desktop's key is enough alone.
    values.reduceMotion =
        (m_gnomeAnimations && !*m_gnomeAnimations) || (m_kdeAnimationFactor && *m_kdeAnimationFactor <= 0);
    setValues(values);
}

} // namespace brindlet
