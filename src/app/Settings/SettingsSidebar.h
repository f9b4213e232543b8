#pragma once

#include "app/Kit/Settings/SettingsPane.h"

#include <QList>
#include <QWidget>

namespace brindlet {

class SettingsNavigation;
class SettingsSidebarRow;

// The settings sidebar: the panes in three groups ("Brindlet", Tools, Keyboard), the
// application's icon and its version line. Compact, it shows only the symbols.
class SettingsSidebar : public QWidget {
    Q_OBJECT

public:
    SettingsSidebar(SettingsNavigation& navigation, const QList<SettingsPane>& panes, const QString& version,
                    bool compact, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    const QList<SettingsSidebarRow*>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addGroup(const QString& title, const QList<SettingsPane>& panes);
    void showSelection();

    SettingsNavigation& m_navigation;
    bool m_compact;
    QList<SettingsSidebarRow*> m_rows;
};

} // namespace brindlet
