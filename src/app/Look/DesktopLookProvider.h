#pragma once

#include "app/Look/LookProvider.h"

#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace brindlet {

// The desktop's look settings: the desktop portal's appearance settings (colour scheme,
// contrast) and the GNOME and KDE animation and contrast keys it passes on, followed live.
// Without an answer, dark comes from the palette the desktop gave at start and the other two are off.
class DesktopLookProvider final : public LookProvider {
    Q_OBJECT

public:
    explicit DesktopLookProvider(QObject* parent = nullptr);

    // What one portal setting says, for the value it carries; answers whether it was one of ours.
    bool take(const QString& group, const QString& key, const QVariant& value);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& group, const QString& key);
    void update();

    bool m_paletteDark;
    std::optional<bool> m_portalDark;
    std::optional<bool> m_portalContrast;
    std::optional<bool> m_gnomeContrast;
    std::optional<bool> m_gnomeAnimations;
    std::optional<double> m_kdeAnimationFactor;
};

} // namespace brindlet
