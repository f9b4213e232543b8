#pragma once

#include "app/Kit/Settings/SettingsForm.h"

#include <QAbstractButton>
#include <functional>

namespace brindlet {

class SettingsNavigation;

// A pane's Advanced bar and, while it is open, the pane's advanced sections under it. Whether it
// is open is kept per pane in the window's navigation, so it survives switching panes.
class AdvancedSections : public QAbstractButton {
    Q_OBJECT

public:
    // The bar's section, then the content's sections (made only while open), marked for the form:
    // those of `pane`, or without it of the pane selected now.
    static QList<SettingsSection> sections(SettingsNavigation* navigation, const QString& pane,
                                           const std::function<QList<SettingsSection>()>& content);
    static QList<SettingsSection> sections(SettingsNavigation* navigation,
                                           const std::function<QList<SettingsSection>()>& content);
    // Without a navigation: closed, and a click changes nothing.
    static bool isOpen(const SettingsNavigation* navigation, const QString& pane);
    static bool isOpen(const SettingsNavigation* navigation);

    AdvancedSections(SettingsNavigation* navigation, QString pane, QWidget* parent = nullptr);
    explicit AdvancedSections(SettingsNavigation* navigation, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsNavigation* m_navigation;
    const QString m_pane;
};

} // namespace brindlet
