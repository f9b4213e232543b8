#pragma once

#include "app/Columns/ColumnContent.h"

#include <QPointer>
#include <QWidget>

namespace brindlet {

// The content of a column whose identifier names no tool (and of the built-in tools until they
// have their own): a fixed view and title, no tabs, no buttons.
class PlaceholderContent : public ColumnContent {
public:
    // `view` is normally a PlaceholderView with the column's symbol and title; the content owns it.
    PlaceholderContent(QString title, QWidget* view);
    ~PlaceholderContent() override;
    PlaceholderContent(const PlaceholderContent&) = delete;
    PlaceholderContent& operator=(const PlaceholderContent&) = delete;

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
    QWidget* preferredFocusWidget() const override { return nullptr; }

private:
    QString m_title;
    QPointer<QWidget> m_view; // guarded: a card may have deleted it with itself
};

} // namespace brindlet
