/*
 * Turns the look settings and the desktop's wishes into the Theme's values and the application's
 * palette. applyTheme() picks the forced appearance or the stored choice and hands it to
 * applyAppearance(), which remembers it; when the provider reports a change, an automatic choice
 * is applied again. Wash, contrast and text size take a separate path, through readIntoTheme() for
 * all of them and settingChanged() for a single change.
 */
#include "app/Look/AppLook.h"

#include "app/Look/LookProvider.h"
#include "app/Look/LookStyle.h"
#include "app/Look/Theme.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QApplication>
#include <QStyle>

namespace brindlet {

namespace {

QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xea, 0xea, 0xec);
    const QColor disabled(0x80, 0x80, 0x84);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xdb));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xf5));
    // The calls above set their colour for every group, so the disabled text colour has to come
    // after them to last.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace

AppLook::AppLook(SettingsStore& settings, const LaunchOptions& options,
                 std::unique_ptr<LookProvider> provider)
    : m_settings(settings), m_forcedAppearance(options.appearance.value_or(QString())),
      m_provider(std::move(provider)) {
    Theme::setLookProvider(m_provider.get());
    connect(m_provider.get(), &LookProvider::changed, this, [this] {
        if (m_appearance == ThemeChoice::automatic)
            applyAppearance(ThemeChoice::automatic);
    });
}

AppLook::~AppLook() {
    // Theme was given a bare pointer, so it is cleared before the member that owns the provider is
    // destroyed.
    Theme::setLookProvider(nullptr);
    // The desktop's own font size again for what outlives the look.
    Theme::scaleApplicationFont(1.0);
}

bool AppLook::reduceMotion() const {
    return m_provider->reduceMotion();
}

void AppLook::readWashAndContrast() {
    Theme::setChosenWash(m_settings.value(Setting::colourWash()));
    Theme::setHighContrast(m_settings.value(Setting::highContrast()));
}

void AppLook::readIntoTheme() {
    readWashAndContrast();
    Theme::setTextScale(brindlet::scale(m_settings.value(Setting::textSize())));
    Theme::scaleApplicationFont(Theme::textScale());
}

void AppLook::applyTheme() {
    if (m_forcedAppearance == QStringLiteral("light"))
        applyAppearance(ThemeChoice::light);
    else if (m_forcedAppearance == QStringLiteral("dark"))
        applyAppearance(ThemeChoice::dark);
    else
        applyAppearance(m_settings.value(Setting::theme()));
}

bool AppLook::settingChanged(const QString& name) {
    const bool textSize = name == Setting::textSize().name();
    if (textSize) {
        // Read before setTextScale() replaces it, as rescaleText() needs both the old and the new
        // scale.
        const double oldScale = Theme::textScale();
        const double newScale = brindlet::scale(m_settings.value(Setting::textSize()));
        Theme::setTextScale(newScale);
        Theme::rescaleText(oldScale, newScale);
    }
    // Read whatever the name is, so the wash needs no test of its own. A changed theme choice is
    // applied by applyTheme(), not here.
    readWashAndContrast();
    if (name == Setting::highContrast().name())
        Theme::refreshAllWindows();
    return textSize;
}

void AppLook::applyAppearance(ThemeChoice choice) {
    m_appearance = choice;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Taken once, before the first setPalette() below; on a later call palette() would return the
    // colours set here and the desktop's would be lost.
    if (!m_desktopPalette)
        m_desktopPalette = QApplication::palette();
    // Later calls find a LookStyle in place and do not wrap it again. QApplication takes ownership
    // of the new style.
    if (!qobject_cast<LookStyle*>(QApplication::style()))
        QApplication::setStyle(new LookStyle(QApplication::style()->name()));
    // Automatic on a dark desktop makes this true and uses darkPalette(); automatic on a light one
    // puts the saved desktop palette back. A light choice gets the style's standard palette, even
    // when the provider reports dark.
    const bool dark = choice == ThemeChoice::dark || (choice == ThemeChoice::automatic && m_provider->dark());
    if (choice == ThemeChoice::automatic && !m_provider->dark())
        QApplication::setPalette(*m_desktopPalette);
    else
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

} // namespace brindlet
