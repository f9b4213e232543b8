#pragma once

#include "app/Kit/Settings/SettingsPane.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace brindlet {

class SettingsNavigation;
class SettingsSidebar;

// The whole content of the settings window: the sidebar beside the selected pane (its header
// card over its form), on the chosen colour wash. A pane's view is made the first time it is
// selected and kept: it follows its settings itself, so coming back to it only shows it again, at
// its top. rebuild() makes everything anew for a new text size or contrast.
class SettingsRootView : public QWidget {
    Q_OBJECT

public:
    SettingsRootView(SettingsNavigation& navigation, QList<SettingsPane> panes, QString version,
                     QWidget* parent = nullptr);

    void rebuild();
    ~SettingsRootView() override;

    SettingsSidebar* sidebar() const;
    QWidget* paneContent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeSidebar();
    void showPane();
    QWidget* content(const SettingsPane& pane);

    SettingsNavigation& m_navigation;
    const QList<SettingsPane> m_panes;
    const QString m_version;
    QHBoxLayout* m_row;
    QVBoxLayout* m_paneArea;
    QPointer<SettingsSidebar> m_sidebar;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_content;
    // The views of the panes not shown, out of the window's tree and hidden.
    std::unique_ptr<QWidget> m_shelf;
    QHash<QString, QPointer<QWidget>> m_contents;
};

} // namespace brindlet
