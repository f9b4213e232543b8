#pragma once

#include "core/Look/AdaptiveColor.h"
#include "core/Settings/SettingsFormRules.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <optional>

class QIcon;
class QLabel;

namespace brindlet {

class SettingsNavigation;

// One section of a settings form: an optional heading, a card of rows, an optional footer.
struct SettingsSection {
    QString header;
    QList<QWidget*> rows;
    QString footer;
    // Marked sections gather into the pane's one Advanced area.
    std::optional<AdvancedPart> advanced;
    // A bar draws its own insets and stands in the Advanced area as it is.
    QWidget* bar = nullptr;
};

// A pane's form: its sections as a column of cards in a scroll view. Given the window's
// navigation, it brings back the place kept before a rebuild, once, in proportion to the new
// content's height.
class SettingsForm : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(SettingsNavigation* navigation = nullptr, QWidget* parent = nullptr);

    // The pane this form is the view of: the one selected when it was made. Its Advanced area
    // follows that pane's entry in the navigation, whichever pane is shown.
    const QString& pane() const { return m_pane; }

    // Lays the sections out anew.
    void setSections(const QList<SettingsSection>& sections);
    // Lays out what the builder makes, now and again whenever a pane's Advanced area opens or
    // closes, keeping the scroll place.
    void setBuilder(std::function<QList<SettingsSection>()> builder);
    // A labelled row: the label and, at its trailing side, the control; the control goes under the
    // label when the two do not fit side by side.
    static QWidget* row(QWidget* label, QWidget* control);
    // A row of a label made from a title and a detail.
    static QWidget* row(const QString& title, const QString& detail, QWidget* control);

    // Lays out what the builder makes again, keeping the scroll place.
    void rebuild();
    // The same once the event under way has returned: a control that changed what the rows show
    // is never deleted inside its own signal.
    void rebuildLater();
    // A small text in the detail colour: footers, notes beside controls.
    static QLabel* detailLabel(const QString& text, QWidget* parent = nullptr);
    // An application's icon in a row, faded when the application is not on this computer.
    static QLabel* applicationIcon(const QIcon& icon, bool found, QWidget* parent);

    // The cards and the Advanced area, in order: for tests.
    QList<QWidget*> blocks() const;

protected:
    SettingsNavigation* navigation() const;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* card(const SettingsSection& section, QWidget* parent);
    QWidget* advancedArea(const QList<SettingsSection>& sections, QWidget* parent);

    bool advancedOpen() const;
    void fitContentWidth();

    QPointer<SettingsNavigation> m_navigation;
    const QString m_pane;
    bool m_builtAdvancedOpen = false;
    std::function<QList<SettingsSection>()> m_builder;
    bool m_rebuildWaiting = false;
    bool m_fitting = false;
};

} // namespace brindlet
