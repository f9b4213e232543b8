#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace brindlet {

// A row's label: its title and, when given, a detail that wraps under it.
class SettingLabel : public QWidget {
    Q_OBJECT

public:
    explicit SettingLabel(const QString& title, const QString& detail = {}, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    // Null without a detail.
    QLabel* detail() const { return m_detail; }

private:
    QLabel* m_title;
    QLabel* m_detail = nullptr;
};

} // namespace brindlet
