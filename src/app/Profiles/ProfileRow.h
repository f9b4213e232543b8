#pragma once

#include "core/Profiles/Profile.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace brindlet {

class ProfilesPaneModel;
class SettingsButton;

// One profile in the Profiles pane: a header line (its panel's picture, name, tools and tags, "Use"
// while it is not in use, a chevron) that opens and closes the row, and while open the profile's
// settings under it. It changes profiles only through the pane's model and the profile manager.
// Named "profile.<id>", its parts "profile.<id>.<part>".
class ProfileRow : public QWidget {
    Q_OBJECT

public:
    // The texts being edited; they outlive the row while the pane shows the profile.
    struct Edits {
        QString name;
        QString width;
        bool filled = false;
    };
    struct Actions {
        std::function<void()> toggle;
        std::function<void()> deleted;
        // Runs before a change that opens or closes part of the row (the separate areas).
        std::function<void()> reshaping;
    };

    ProfileRow(ProfilesPaneModel& model, const Profile& profile, bool expanded, bool dark, Edits& edits,
               Actions actions, QWidget* parent = nullptr);

    const Profile& profile() const { return m_profile; }
    bool isExpanded() const { return m_expanded; }
    bool isHovered() const { return m_hovered; }
    QWidget* header() const { return m_header; }
    // The "Use" button; null for the profile in use.
    SettingsButton* useButton() const { return m_use; }
    QString accessibilityText() const;
    QStringList tagTexts() const;

    // Fills the edits the first time the pane shows the profile.
    static void fill(Edits& edits, const Profile& profile, int screenWidth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader(bool dark);
    QWidget* makeSettings();
    QWidget* separate();
    QWidget* lastLine();
    void changeScreens(int kind);
    void setHovered(bool hovered);
    QString part(const QString& name) const;

    ProfilesPaneModel& m_model;
    const Profile m_profile;
    const bool m_expanded;
    const bool m_active;
    Edits& m_edits;
    Actions m_actions;
    QWidget* m_header = nullptr;
    SettingsButton* m_use = nullptr;
    bool m_hovered = false;
};

} // namespace brindlet
