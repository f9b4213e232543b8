#pragma once

#include "app/Settings/SettingsPane.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace brindlet {

class SettingsNavigation;
class SettingsSidebar;

// The whole content of the settings window: the sidebar beside the selected pane (its header
// card over its form), on the chosen colour wash. Selecting a pane makes its view anew; rebuild()
// makes everything anew for a new text size or contrast.
class SettingsRootView : public QWidget {
    Q_OBJECT

public:
    SettingsRootView(SettingsNavigation& navigation, QList<SettingsPane> panes, QString version,
                     QWidget* parent = nullptr);

    void rebuild();
    SettingsSidebar* sidebar() const;
    QWidget* paneContent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeSidebar();
    void showPane();

    SettingsNavigation& m_navigation;
    const QList<SettingsPane> m_panes;
    const QString m_version;
    QHBoxLayout* m_row;
    QVBoxLayout* m_paneArea;
    QPointer<SettingsSidebar> m_sidebar;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_content;
};

} // namespace brindlet
