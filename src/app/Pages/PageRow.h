#pragma once

#include "core/Pages/PageEntry.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace brindlet {

class PagesPaneModel;

// One page's own settings in the Pages pane: its name, its address (stored on Return when it is
// a web address) and whether it signs in on its own.
class PageRow : public QWidget {
    Q_OBJECT

public:
    PageRow(PagesPaneModel& model, const PageEntry& page, QWidget* parent = nullptr);

    // Shows the page as stored now; the address being edited stays as typed.
    void setPage(const PageEntry& page);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* addressField() const { return m_address; }
    QCheckBox* ownSignIn() const { return m_ownSignIn; }

private:
    PagesPaneModel& m_model;
    QString m_id;
    QLineEdit* m_name;
    QLineEdit* m_address;
    QCheckBox* m_ownSignIn;
};

} // namespace brindlet
