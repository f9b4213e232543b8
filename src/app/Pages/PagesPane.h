#pragma once

#include "app/Kit/Settings/SettingsForm.h"
#include "app/Pages/PageColumnsList.h"
#include "core/Settings/SettingsObservation.h"

#include <QPointer>

class QLabel;
class QLineEdit;

namespace brindlet {

class PagesPaneModel;
class SettingsButton;

// The Pages pane: the web pages that are tools, with a form to add one; and, in the Advanced area,
// how many keep running, loading at start, media on close, signing out and the sites allowed to
// open apps.
class PagesPane : public SettingsForm {
    Q_OBJECT

public:
    static constexpr int formMilliseconds = 180;

    PagesPane(PagesPaneModel& model, SettingsNavigation& navigation, QWidget* parent = nullptr);

    bool isAdding() const { return m_adding; }
    void setAdding(bool adding);
    // The form's Add Page and Return.
    void addPage();
    // The card of the "Pages" section: the list and the add row or form.
    QWidget* pagesCard() const;
    PageColumnsList* list() const { return m_list; }

    static QList<qint64> keepRunningChoices();
    static QString keepRunningTitle(qint64 pages, quint64 physicalMemory);

private:
    QList<SettingsSection> sections();
    QList<SettingsSection> advanced();
    QWidget* allowedAppRow(const QString& id, const QString& name, const QIcon& icon, bool found,
                           const QString& site);
    void showForm();

    PagesPaneModel& m_model;
    bool m_adding = false;
    bool m_hadPages = false;
    QPointer<PageColumnsList> m_list;
    QPointer<QLineEdit> m_address;
    QPointer<QLineEdit> m_name;
    QPointer<QLabel> m_problem;
    QPointer<SettingsButton> m_add;
    SettingsObservation m_observation;
};

} // namespace brindlet
