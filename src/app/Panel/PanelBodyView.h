#pragma once

#include "app/Columns/ColumnsContainerView.h"
#include "core/Settings/PanelStyle.h"

#include <QSizeF>
#include <QWidget>
#include <memory>

namespace brindlet {

class BottomBars;
class FillView;
class LoginBarView;
class PanelResizeHandle;
class SettingsStore;

// Everything inside the panel: the backdrop with its colour wash, the sidebar at the left, the
// columns on the right, at most one bottom bar, a one-point edge round it all and the height
// handle along the bottom. Object name "panel.body". Main thread only.
class PanelBodyView : public QWidget {
    Q_OBJECT

public:
    // `sidebar` is taken over (a plain strip named "sidebar" when none is given).
    PanelBodyView(SettingsStore& settings, ColumnsContainerView::Services columns, QWidget* sidebar = nullptr,
                  QWidget* parent = nullptr);
    ~PanelBodyView() override;

    QWidget* sidebar() const { return m_sidebar; }
    ColumnsContainerView* columns() const { return m_columns; }
    LoginBarView* loginBar() const { return m_loginBar; }
    PanelResizeHandle* resizeHandle() const { return m_resizeHandle; }
    const BottomBars& bars() const { return *m_bars; }
    FillView* wash() const { return m_wash; }
    PanelStyle style() const { return m_style; }

    // Set by the application controller, followed by updateBars().
    bool showsLoginBar = false;
    void updateBars();
    // Takes "look.style" and "look.wash" and hands the style on to every part.
    void applyLook();

    static int sidebarWidth();

signals:
    // The columns container's size after every layout; the application controller passes it to
    // the columns controller once that is ready.
    void columnsResized(const QSizeF& size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    SettingsStore& m_settings;
    QWidget* m_backdrop;
    FillView* m_wash;
    QWidget* m_sidebar;
    ColumnsContainerView* m_columns;
    LoginBarView* m_loginBar;
    std::unique_ptr<BottomBars> m_bars;
    FillView* m_edge;
    PanelResizeHandle* m_resizeHandle;
    PanelStyle m_style = PanelStyle::cards;
};

} // namespace brindlet
