#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace brindlet {

// A titled row that opens and closes the rows under it; new rows are closed.
class DisclosureRow : public QWidget {
    Q_OBJECT

public:
    // `title` is shown as given; the rows are taken over.
    DisclosureRow(const QString& title, const QList<QWidget*>& rows, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    QAbstractButton* titleButton() const { return m_title; }
    QWidget* content() const { return m_content; }

private:
    QAbstractButton* m_title;
    QWidget* m_content;
};

} // namespace brindlet
