/*
 * Builds one row of the Profiles settings as a tree of widgets: a header with picture, name and
 * tags and, when the row is open, a block of controls below it. The constructor makes everything
 * in one pass from its own copy of the profile, so a changed profile shows only in a row made
 * anew. Typed text collects in the Edits until Return or a menu choice sends it on. Controls do
 * not touch the row's copy: they pass the profile's id and the new value to the pane's model or
 * straight to ProfileManager. Opening, closing and the follow-up to a deletion go out through the
 * caller's Actions.
 */
#include "app/Profiles/ProfileRow.h"

#include "app/Kit/Settings/GroupDivider.h"
#include "app/Kit/Settings/PanelPicture.h"
#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfileTag.h"
#include "app/Profiles/ProfilesPaneModel.h"
#include "core/Look/SettingsLook.h"
#include "core/Profiles/ProfileTexts.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr QSize pictureSize{84, 52};

// The panel's miniature in a rounded frame: a 2 px accent border for the profile in use.
class ProfilePicture final : public QWidget {
public:
    ProfilePicture(PanelPicture::Look look, bool active, QWidget* parent)
        : QWidget(parent), m_look(look), m_active(active) {
        setFixedSize(pictureSize);
    }

protected:
    // Draws in two passes: the miniature clipped to the rounded shape, then the border over its
    // edge.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = palette().color(QPalette::Highlight);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        // The clip must end before the border is drawn, or it would cut into the outer edge of the
        // stroke; restore() drops it.
        painter.save();
        painter.setClipPath(shape);
        PanelPicture::draw(painter, QRectF(rect()), m_look, accent);
        painter.restore();
        QColor border = accent;
        double width = 2;
        if (!m_active) {
            border = palette().color(QPalette::WindowText);
            border.setAlphaF(0.2f);
            width = 1;
        }
        // A pen is centred on its path, so the path moves in by half the pen's width to keep the
        // whole stroke inside the widget. In use: width 2, inset 1, an 82 by 50 rectangle with
        // radius 6. Otherwise: width 1, inset 0.5, 83 by 51 with radius 6.5. Both strokes then
        // have an outer radius of 7, matching the clip.
        const double inset = width / 2;
        painter.setPen(QPen(border, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 7 - inset, 7 - inset);
    }

private:
    PanelPicture::Look m_look;
    bool m_active;
};

// A plain button whose face is its children; the whole rectangle takes the click.
class PlainButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves painting to its subclasses. Only the focus ring is drawn here, since
    // the child widgets paint themselves on top. The 2 px pen on a rectangle moved in by 1 keeps
    // the ring inside the button.
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// The chevron that opens the row, a quarter turn down while it is open.
class Chevron final : public QAbstractButton {
public:
    // Takes no keyboard focus: the header's toggle button does the same thing and can be focused,
    // so tabbing stops once per row for it.
    Chevron(bool open, QWidget* parent) : QAbstractButton(parent), m_open(open) {
        setFixedSize(22, 44);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QIcon icon = Theme::symbol(QStringLiteral("chevron.right"), 11, QFont::DemiBold, {},
                                         Theme::color(SettingsLook::detail(), this));
        const int side = int(Theme::symbolSide(11 * Theme::textScale()));
        // With the origin at the centre, the quarter turn goes round the middle of the widget, and
        // the icon's rectangle is laid out around that same point. Translating after rotating
        // would move the icon along turned axes.
        painter.translate(width() / 2.0, height() / 2.0);
        if (m_open)
            painter.rotate(90);
        icon.paint(&painter, QRect(-side / 2, -side / 2, side, side));
    }

private:
    bool m_open;
};

QLabel* textLabel(const QString& text, double points, QWidget* parent, bool detail = false,
                  QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text, parent);
    label->setFont(settingsFont(points, weight));
    if (detail)
        TextTint::apply(label, SettingsLook::detail());
    return label;
}

// A label, a space of at least 12 and the controls, centred.
QWidget* inlineLine(SettingLabel* label, const QList<QWidget*>& controls) {
    // The controls may arrive without a parent: adding them to this layout makes the group their
    // parent, and so their owner.
    auto* group = new QWidget;
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* control : controls)
        layout->addWidget(control, 0, Qt::AlignVCenter);
    return SettingsForm::row(label, group);
}

// The title serves twice, as the placeholder of an empty field and as the name a screen reader
// speaks. The field has no parent yet; the layout it is put in gives it one.
QLineEdit* field(const QString& title, const QString& text) {
    auto* edit = new QLineEdit(text);
    edit->setPlaceholderText(title);
    edit->setAccessibleName(title);
    edit->setFont(settingsFont(13));
    return edit;
}

} // namespace

// Whether the profile is active and whether the row is open are fixed here. A click on the row
// only calls the toggle action, so a closed row gets its settings block by being constructed again
// with expanded set.
ProfileRow::ProfileRow(ProfilesPaneModel& model, const Profile& profile, bool expanded, bool dark,
                       Edits& edits, Actions actions, QWidget* parent)
    : QWidget(parent), m_model(model), m_profile(profile), m_expanded(expanded),
      m_active(model.isActive(profile)), m_edits(edits), m_actions(std::move(actions)) {
    // Must be set before any part is made: part() builds the children's names from it.
    setObjectName(QStringLiteral("profile.") + profile.id);
    // Must come before makeSettings(), which copies the name and width texts into its fields.
    fill(m_edits, profile, m_model.screenWidth());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader(dark));
    if (m_expanded)
        stack->addWidget(makeSettings());
}

// Gives the fields their first texts, once for each Edits. The filled flag keeps text the user has
// already typed when the same Edits comes back for a new row. A profile for any screen has no
// width of its own and starts with the screen's: on a 1512 px screen the text is "1512", while a
// rule from 2000 px gives "2000".
void ProfileRow::fill(Edits& edits, const Profile& profile, int screenWidth) {
    if (edits.filled)
        return;
    edits.filled = true;
    edits.name = profile.displayName();
    edits.width =
        QString::number(profile.screens.kind == ScreenRule::Kind::any ? screenWidth : profile.screens.width);
}

// Names a child after its row: for the profile id "work", part("toggle") is "profile.work.toggle".
// The id keeps the same part of two rows apart.
QString ProfileRow::part(const QString& name) const {
    return objectName() + u'.' + name;
}

// Name and state come from the row's own copy, while the column names and the number are asked of
// the model at each call.
QString ProfileRow::accessibilityText() const {
    return ProfileTexts::accessibilityText(m_profile, m_active, m_model.columnNames(m_profile),
                                           m_model.number(m_profile));
}

QStringList ProfileRow::tagTexts() const {
    return ProfileTexts::tags(m_profile, m_model.number(m_profile));
}

// Lays out the toggle button, which takes all spare width, then the Use button for a profile not
// in use, then the chevron. The picture and texts are children of the toggle button, so a click on
// them can reach it.
QWidget* ProfileRow::makeHeader(bool dark) {
    m_header = new QWidget(this);
    m_header->setObjectName(part(QStringLiteral("header")));
    // Makes Qt send hover events to the header; the filter installed next turns them into showing
    // and hiding the Use button.
    m_header->setAttribute(Qt::WA_Hover);
    m_header->installEventFilter(this);
    auto* line = new QHBoxLayout(m_header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    auto* button = new PlainButton(m_header);
    button->setObjectName(part(QStringLiteral("toggle")));
    // A button keeps its whole face by default; this one narrows with the row and cuts its texts.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, as its face is made of child labels, so its spoken name
    // has to be set.
    button->setAccessibleName(accessibilityText());
    //: Settings › Profiles: the state of a profile's row
    button->setAccessibleDescription(m_expanded ? tr("Settings shown") : tr("Settings hidden"));
    button->setToolTip(QString());
    //: Settings › Profiles: what clicking a profile's row does
    button->setWhatsThis(tr("Shows or hides its settings."));
    // Called without a test, here and for the chevron, so the caller must supply toggle; reshaping
    // and deleted may be left empty.
    connect(button, &QAbstractButton::clicked, this, [this] { m_actions.toggle(); });
    auto* face = new QHBoxLayout(button);
    face->setContentsMargins(0, 4, 0, 4);
    face->setSpacing(12);
    // Style and colour wash are read from the settings store and are alike for each row; the
    // layout and the number of columns are those of this profile.
    const SettingsStore& settings = m_model.settings();
    const PanelPicture::Look look{settings.value(Setting::panelStyle()), m_model.layout(m_profile), dark,
                                  settings.value(Setting::colourWash()),
                                  int(m_model.columns(m_profile).size())};
    face->addWidget(new ProfilePicture(look, m_active, button));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    QLabel* name = textLabel(m_profile.displayName(), 13, button, false, QFont::DemiBold);
    name->setObjectName(part(QStringLiteral("title")));
    truncateOnOneLine(name);
    title->addWidget(name);
    if (m_active)
        //: Settings › Profiles: the tag of the profile the panel uses now
        title->addWidget(new ProfileTag(tr("In use"), true, button));
    // Takes the spare width, so that the tag stays right beside the name.
    title->addStretch(1);
    texts->addLayout(title);
    QLabel* columns = textLabel(m_model.columnNames(m_profile), 11, button, true);
    columns->setObjectName(part(QStringLiteral("columns")));
    // Its whole text is in the row's spoken label.
    truncateOnOneLine(columns);
    texts->addWidget(columns);
    const QStringList tags = tagTexts();
    // Without tags no line is added at all; an empty one would still cost the 3 px spacing.
    if (!tags.isEmpty()) {
        auto* tagLine = new QHBoxLayout;
        tagLine->setSpacing(5);
        for (const QString& tag : tags)
            tagLine->addWidget(new ProfileTag(tag, false, button));
        tagLine->addStretch(1);
        texts->addLayout(tagLine);
    }
    face->addLayout(texts, 1);
    face->addSpacing(8);
    line->addWidget(button, 1);

    // The profile in use gets no such button and m_use stays unset, which is why setHovered()
    // tests it.
    if (!m_active) {
        //: Settings › Profiles: makes this profile the one in use
        m_use = new SettingsButton(tr("Use"), SettingsButton::Kind::plain, m_header);
        m_use->setObjectName(part(QStringLiteral("use")));
        const QString id = m_profile.id;
        // The handler holds the manager and a copy of the id, not the row, so it does not depend
        // on the row surviving the switch. The true marks the choice as made by hand.
        ProfileManager* manager = &m_model.manager();
        connect(m_use, &QPushButton::clicked, manager, [manager, id] { manager->switchTo(id, true); });
        // A closed row shows the button only while the pointer is over the header; an open row
        // shows it throughout.
        m_use->setVisible(m_expanded);
        line->addWidget(m_use, 0, Qt::AlignVCenter);
    }
    auto* chevron = new Chevron(m_expanded, m_header);
    chevron->setObjectName(part(QStringLiteral("chevron")));
    connect(chevron, &QAbstractButton::clicked, this, [this] { m_actions.toggle(); });
    line->addWidget(chevron, 0, Qt::AlignVCenter);
    return m_header;
}

// Only observes: the event goes on to the base class, so the header still handles it. One crossing
// may bring both a hover and an enter event, which does no harm because setHovered() may be
// repeated. Moving onto a child button sends the header no Leave, so Use does not vanish under the
// pointer.
bool ProfileRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter)
            setHovered(true);
        else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave)
            setHovered(false);
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileRow::setHovered(bool hovered) {
    m_hovered = hovered;
    if (m_use)
        m_use->setVisible(m_expanded || m_hovered);
}

// Made only for an open row. Each control gets its value from the profile copy or the Edits first
// and is connected afterwards.
QWidget* ProfileRow::makeSettings() {
    auto* block = new QWidget(this);
    block->setObjectName(part(QStringLiteral("settings")));
    auto* stack = new QVBoxLayout(block);
    // The left margin lines the settings up with the header's texts: 84 for the picture plus 12
    // for the spacing after it. It has to change together with either of them.
    stack->setContentsMargins(96, 10, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(new GroupDivider(block));
    const QString id = m_profile.id;

    //: Settings › Profiles: a profile's name
    const QString nameTitle = tr("Name");
    QLineEdit* name = field(nameTitle, m_edits.name);
    name->setObjectName(part(QStringLiteral("name")));
    name->setMaximumWidth(200);
    // Typing only updates the Edits; the model gets the name on Return. textEdited fires for the
    // user's typing and not for setText().
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { m_edits.name = text; });
    connect(name, &QLineEdit::returnPressed, this, [this, id] { m_model.rename(id, m_edits.name); });
    stack->addWidget(inlineLine(new SettingLabel(nameTitle), {name}));

    const int screenWidth = m_model.screenWidth();
    //: Settings › Profiles: the screens a profile is for
    const QString screensTitle = tr("Screens");
    auto* kinds = new SettingsMenuButton(
        //: Settings › Profiles: "From" means screens from this width in pixels up; "Up to" screens up to it
        {tr("Any screen"), tr("From"), tr("Up to")}, screensTitle);
    kinds->setObjectName(part(QStringLiteral("screens")));
    // The number is the position in the menu's titles above and is also what setScreens()
    // receives, so the order of the titles and these numbers must change together.
    const int kind = m_profile.screens.kind == ScreenRule::Kind::from   ? 1
                     : m_profile.screens.kind == ScreenRule::Kind::upTo ? 2
                                                                        : 0;
    kinds->setCurrent(kind);
    connect(kinds, &SettingsMenuButton::chosen, this, [this](int chosen) { changeScreens(chosen); });
    QList<QWidget*> screenControls{kinds};
    // A profile for any screen has no width field, but the Edits hold a width all the same.
    // Choosing From on such a profile, untouched on a 1512 px screen, therefore submits the text
    // "1512".
    if (kind != 0) {
        //: Settings › Profiles: a screen width in pixels
        QLineEdit* width = field(tr("Width"), m_edits.width);
        width->setObjectName(part(QStringLiteral("width")));
        width->setFixedWidth(64);
        connect(width, &QLineEdit::textEdited, this, [this](const QString& text) { m_edits.width = text; });
        // Return sends the new width with the kind this row was built with, so the rule's
        // direction stays as it was.
        connect(width, &QLineEdit::returnPressed, this, [this, kind] { changeScreens(kind); });
        screenControls.append(width);
        screenControls.append(textLabel(QStringLiteral("px"), 13, nullptr, true));
    }
    stack->addWidget(inlineLine(
        new SettingLabel(screensTitle, tr("This screen is %1 px wide.").arg(screenWidth)), screenControls));

    const QString next = m_model.nextProfileText();
    //: Settings › Profiles: the switch that includes a profile in Next Profile; the keys or the name
    const QString cyclesTitle = tr("Part of %1").arg(next);
    // Without a number the profile has no key to name, and the sentence about Meta is left out;
    // with number 2 it names Meta+2.
    const std::optional<int> number = m_model.number(m_profile);
    const QString cyclesDetail =
        number ? tr("%1 goes through the profiles; Meta+%2 picks this one.").arg(next).arg(*number)
               : tr("%1 goes through the profiles.").arg(next);
    auto* cycles = new SettingsSwitch;
    cycles->setObjectName(part(QStringLiteral("cycles")));
    cycles->setAccessibleName(cyclesTitle);
    // Set before connecting: setChecked() emits toggled when the state changes, so the other order
    // would write the setting back each time a row is built.
    cycles->setChecked(m_profile.cycles);
    connect(cycles, &QAbstractButton::toggled, this, [this, id](bool on) { m_model.setCycles(id, on); });
    stack->addWidget(inlineLine(new SettingLabel(cyclesTitle, cyclesDetail), {cycles}));

    //: Settings › Profiles: the key held while scrolling down at the top edge to open this profile
    const QString scrollTitle = tr("Open by scrolling down with");
    //: Settings › Profiles: no scroll key
    QStringList keyTitles{tr("No key")};
    // Position 0 means no key, so each key sits one place after its enum value.
    for (const auto& [key, name] : SettingEnumCases<EdgeModifier>::cases)
        keyTitles.append(ProfileTexts::scrollKeyName(key));
    auto* scrollKey = new SettingsMenuButton(keyTitles, scrollTitle);
    scrollKey->setObjectName(part(QStringLiteral("scrollKey")));
    // Value plus one here, position minus one in the handler: the key with value 2 shows as item
    // 3, and choosing item 3 gives value 2 again. This holds only while the enum's values run from
    // 0 without gaps, in the order of its cases.
    scrollKey->setCurrent(m_profile.scrollKey ? int(*m_profile.scrollKey) + 1 : 0);
    ProfileManager* manager = &m_model.manager();
    connect(scrollKey, &SettingsMenuButton::chosen, manager, [manager, id](int index) {
        manager->setScrollKey(index <= 0 ? std::nullopt : std::optional(EdgeModifier(index - 1)), id);
    });
    stack->addWidget(inlineLine(new SettingLabel(scrollTitle), {scrollKey}));

    stack->addWidget(separate());
    stack->addWidget(lastLine());
    return block;
}

// Makes the main switch and, when the profile owns at least one area, a switch for each area under
// it. The main switch has no stored state of its own: it is on exactly when the set of owned areas
// is not empty.
QWidget* ProfileRow::separate() {
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    const QString id = m_profile.id;
    //: Settings › Profiles: the switch that gives a profile its own tool settings
    const QString title = tr("Separate settings");
    auto* all = new SettingsSwitch;
    all->setObjectName(part(QStringLiteral("separate")));
    all->setAccessibleName(title);
    all->setChecked(!m_profile.own.isEmpty());
    connect(all, &QAbstractButton::toggled, this, [this, id](bool on) {
        // Runs before the model changes, so the caller hears of it while the profile is still
        // stored in its old form. The area switches below keep the same order.
        if (m_actions.reshaping)
            m_actions.reshaping();
        m_model.setSeparate(id, on);
    });
    stack->addWidget(inlineLine(
        new SettingLabel(title,
                         tr("Keep Files, Notes, Calendar and Pages settings apart from the other profiles.")),
        {all}));
    // Nothing owned, nothing to list. A row made after the last area was switched off ends here
    // too.
    if (m_profile.own.isEmpty())
        return block;

    // Indented 36, behind a faint bar.
    auto* group = new QWidget(block);
    group->setObjectName(part(QStringLiteral("areas")));
    auto* indent = new QHBoxLayout(group);
    indent->setContentsMargins(36, 0, 0, 0);
    indent->setSpacing(0);
    auto* bar = new QWidget(group);
    bar->setFixedWidth(2);
    // A plain QWidget paints no background of its own unless this is on; it then fills itself with
    // the palette's Window colour, set below to the text colour at 15 % opacity.
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    QColor barColour = palette().color(QPalette::WindowText);
    barColour.setAlphaF(0.15f);
    barPalette.setColor(QPalette::Window, barColour);
    bar->setPalette(barPalette);
    indent->addWidget(bar);
    indent->addSpacing(12);
    auto* areas = new QVBoxLayout;
    areas->setSpacing(12);
    ProfileManager* manager = &m_model.manager();
    // One line for each case of the enum: title and detail on the left, the switch on the right. A
    // new area appears here by itself, given its texts in ProfileTexts.
    for (const auto& [area, name] : SettingEnumCases<ProfileArea>::cases) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(textLabel(ProfileTexts::areaTitle(area), 13, group));
        QLabel* detail = textLabel(ProfileTexts::areaDetail(area), 11, group, true);
        detail->setWordWrap(true);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        line->addSpacing(12);
        auto* own = new SettingsSwitch(group);
        own->setObjectName(part(QStringLiteral("own.") + QString::fromLatin1(name)));
        own->setAccessibleName(ProfileTexts::areaSwitchLabel(area));
        own->setChecked(m_profile.own.contains(area));
        // A plain copy, because a lambda cannot capture a structured binding such as area by name
        // before C++20.
        const ProfileArea chosen = area;
        // Holds copies of the id, the area and the reshaping action rather than the row, and is
        // tied to the manager, so it does not need the row once it runs.
        connect(own, &QAbstractButton::toggled, manager,
                [manager, chosen, id, reshaping = m_actions.reshaping](bool on) {
                    if (reshaping)
                        reshaping();
                    manager->setOwn(chosen, on, id);
                });
        line->addWidget(own, 0, Qt::AlignVCenter);
        areas->addLayout(line);
    }
    indent->addLayout(areas, 1);
    stack->addWidget(group);
    return block;
}

// The default profile can only be reset, at once and without a question here; any other can be
// deleted. The stretch in front pushes the button to the right edge.
QWidget* ProfileRow::lastLine() {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addStretch(1);
    if (m_profile.id == Profiles::defaultID) {
        auto* reset =
            new SettingsButton(tr("Reset to the Standard Panel"), SettingsButton::Kind::plain, line);
        reset->setObjectName(part(QStringLiteral("reset")));
        ProfileManager* manager = &m_model.manager();
        connect(reset, &QPushButton::clicked, manager, [manager] { manager->resetDefault(); });
        // Narrower than its title where the row is: the title takes a second line rather than widen
        // the row.
        reset->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        reset->setWrapping(true);
        layout->addWidget(reset);
    } else {
        auto* remove = new SettingsButton(tr("Delete Profile…"), SettingsButton::Kind::destructive, line);
        remove->setObjectName(part(QStringLiteral("delete")));
        // Copies: the rows may be made anew while the question is open.
        connect(remove, &QPushButton::clicked, &m_model,
                [model = &m_model, profile = m_profile, deleted = m_actions.deleted] {
                    // deleted runs only after confirmDelete() has returned true, and only if the
                    // caller supplied it.
                    if (model->confirmDelete(profile) && deleted)
                        deleted();
                });
        remove->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        remove->setWrapping(true);
        layout->addWidget(remove);
    }
    return line;
}

// Sends kind and width together, whichever of the two changed. After typing 1920 without Return,
// choosing "Up to" still submits kind 2 with the typed width. The row's own copy keeps the old
// rule, so the width field appears or goes only in a row made anew.
void ProfileRow::changeScreens(int kind) {
    m_model.setScreens(m_profile.id, kind, ProfileTexts::width(m_edits.width, m_model.screenWidth()));
}

} // namespace brindlet
