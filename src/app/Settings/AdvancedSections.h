#pragma once

#include "app/Settings/SettingsForm.h"

#include <QAbstractButton>
#include <functional>

namespace brindlet {

class SettingsNavigation;

// A pane's Advanced bar and, while it is open, the pane's advanced sections under it. Whether it
// is open is kept per pane in the window's navigation, so it survives switching panes.
class AdvancedSections : public QAbstractButton {
    Q_OBJECT

public:
    // The bar's section, then the content's sections (made only while open), marked for the form.
    static QList<SettingsSection> sections(SettingsNavigation* navigation,
                                           const std::function<QList<SettingsSection>()>& content);
    // Without a navigation: closed, and a click changes nothing.
    static bool isOpen(const SettingsNavigation* navigation);

    explicit AdvancedSections(SettingsNavigation* navigation, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsNavigation* m_navigation;
};

} // namespace brindlet
