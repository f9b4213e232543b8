#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/Columns/ColumnInfo.h"
#include "core/Columns/ColumnID.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace brindlet::test {

// A column whose body is one text field, the widget it offers for the keyboard focus (as a
// tool offers its search field); or, when told, no widget, or a field that is disabled.
class FieldContent : public ColumnContent {
public:
    enum class Field { focusable, none, disabled };

    FieldContent(const ColumnID& id, Field kind) : m_title(ColumnInfo::of(id).title), m_view(new QWidget) {
        m_view->setObjectName(QStringLiteral("content.") + id.rawValue);
        auto* layout = new QVBoxLayout(m_view);
        m_field = new QLineEdit(m_view);
        m_field->setObjectName(QStringLiteral("field.") + id.rawValue);
        m_field->setEnabled(kind != Field::disabled);
        layout->addWidget(m_field);
        layout->addStretch();
        m_offers = kind != Field::none;
    }
    ~FieldContent() override { delete m_view.data(); }
    FieldContent(const FieldContent&) = delete;
    FieldContent& operator=(const FieldContent&) = delete;

    QLineEdit* field() const { return m_field; }

    QWidget* view() override { return m_view; }
    QString title() const override { return m_title; }
    QList<HeaderTab> tabs() const override { return {}; }
    std::optional<QString> selectedTab() const override { return std::nullopt; }
    QList<HeaderButton> buttons() const override { return {}; }
    void selectTab(const QString&) override {}
    std::unique_ptr<QMenu> menu(const QString&) override { return nullptr; }
    std::optional<int> firstMovableTab() const override { return std::nullopt; }
    void moveTab(const QString&, int) override {}
    std::optional<NewTabTitles> newTabTitles() const override { return std::nullopt; }
    void newTab(QWidget*) override {}
    QWidget* preferredFocusWidget() const override { return m_offers ? m_field.data() : nullptr; }

private:
    QString m_title;
    QPointer<QWidget> m_view;
    QPointer<QLineEdit> m_field;
    bool m_offers = true;
};

// The content hook of the panel: field contents made on first use and kept; a column listed in
// `kinds` gets that kind of field, every other one a focusable field.
struct FieldContents {
    QHash<ColumnID, FieldContent::Field> kinds;
    QHash<ColumnID, std::shared_ptr<FieldContent>> made;

    std::shared_ptr<ColumnContent> operator()(const ColumnID& id) { return content(id); }

    std::shared_ptr<FieldContent> content(const ColumnID& id) {
        if (!made.contains(id))
            made.insert(id,
                        std::make_shared<FieldContent>(id, kinds.value(id, FieldContent::Field::focusable)));
        return made.value(id);
    }
    QLineEdit* field(const ColumnID& id) { return content(id)->field(); }

    // The column whose field is `widget`; nothing for any other widget.
    std::optional<ColumnID> columnOf(const QWidget* widget) const {
        for (auto each = made.cbegin(); widget && each != made.cend(); ++each)
            if (each.value()->field() == widget)
                return each.key();
        return std::nullopt;
    }
};

} // namespace brindlet::test
