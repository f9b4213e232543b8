#pragma once

#include "Columns/ColumnContent.h"
#include "Columns/ColumnID.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace brindlet {

class AppController;

// The base of the column contents whose tools are still to come: the column's placeholder view
// and title, no tabs and no buttons, with the controller the real content will use.
class StandInContent : public ColumnContent {
public:
    StandInContent(AppController& app, const ColumnID& column);
    ~StandInContent() override;

    QWidget* view() override { return m_view; }
    QString title() const override { return m_title; }
    QList<HeaderTab> tabs() const override { return {}; }
    std::optional<QString> selectedTab() const override { return std::nullopt; }
    QList<HeaderButton> buttons() const override { return {}; }
    void selectTab(const QString&) override {}
    std::unique_ptr<QMenu> menu(const QString&) override;
    std::optional<int> firstMovableTab() const override { return std::nullopt; }
    void moveTab(const QString&, int) override {}
    std::optional<NewTabTitles> newTabTitles() const override { return std::nullopt; }
    void newTab(QWidget*) override {}
    QWidget* preferredFirstResponder() const override { return nullptr; }

protected:
    AppController& app() const { return m_app; }

private:
    AppController& m_app;
    QString m_title;
    QPointer<QWidget> m_view; // a card may have deleted it with itself
};

} // namespace brindlet
