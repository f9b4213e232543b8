/*
 * Builds the Pages settings form from the stored settings and the model, and builds it anew when
 * its shape changes. sections() is the builder: it makes the list or the empty text, then the add
 * row or the add form, then the advanced sections. Typed text goes to the model, whose formChanged
 * leads back to showForm, which updates the widgets without a rebuild. A rebuild comes from
 * setAdding, or from the settings observer when the first page appears, the last one goes or the
 * allowed sites change.
 */
#include "app/Pages/PagesPane.h"

#include "app/Kit/Settings/AddRowButton.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/Motion.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "app/Pages/PageColumnsList.h"
#include "app/Pages/PagesPaneModel.h"
#include "core/Look/SettingsLook.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/Setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace brindlet {

PagesPane::PagesPane(PagesPaneModel& model, SettingsNavigation& navigation, QWidget* parent)
    : SettingsForm(&navigation, parent), m_model(model) {
    setObjectName(QStringLiteral("settings.pages"));
    // Read before the observer starts, so that the first change of the columns is compared with
    // what the pane opened with.
    m_hadPages = !model.settings().value(Setting::pageColumns()).isEmpty();
    setBuilder([this] { return sections(); });
    connect(&model, &PagesPaneModel::formChanged, this, &PagesPane::showForm);
    m_observation = model.settings().observe(
        QList<AnySettingKey>{Setting::pageColumns().erased(), Setting::pagesAllowedAppLinks().erased()},
        [this](const QString& name) {
            // The list follows its columns itself; only the empty text and the list swap here.
            const bool hasPages = !m_model.settings().value(Setting::pageColumns()).isEmpty();
            // Going from two columns to three returns here, while going from one to none passes
            // and swaps the list for the empty text. A change of the allowed app links has another
            // name and so passes each time.
            if (name == Setting::pageColumns().name() && hasPages == m_hadPages)
                return;
            m_hadPages = hasPages;
            rebuildLater();
        });
}

// Zero stands for the automatic limit. The order is the order of the menu, as advanced() makes one
// title for each entry.
QList<qint64> PagesPane::keepRunningChoices() {
    return {0, 2, 3, 4, 6, 8, 12, 16, 24};
}

// A count of 4 gives "4"; 0 gives the automatic title with the limit worked out from the memory in
// brackets.
QString PagesPane::keepRunningTitle(qint64 pages, quint64 physicalMemory) {
    if (pages == 0)
        //: Pages: as many as the memory of this computer allows (the number)
        return tr("Automatic (%1)").arg(PageRules::automaticLimit(physicalMemory));
    return QString::number(pages);
}

void PagesPane::setAdding(bool adding) {
    // Without this check a repeated call would rebuild the form, run the animation and move the
    // focus again for nothing.
    if (adding == m_adding)
        return;
    // Set before the rebuild, because sections() reads it to choose between the add row and the
    // form.
    m_adding = adding;
    const QWidget* old = pagesCard();
    // The size is copied now because the old card may not outlive the rebuild. Without an old card
    // the size stays invalid, and the animation is left out.
    const QSize before = old ? old->size() : QSize();
    rebuild();
    // The card of the pages eases into its height with the form or without it; the new card is
    // not laid out yet, and takes the old one's width.
    if (QWidget* card = pagesCard(); card && before.isValid())
        Motion::easeOut(formMilliseconds).resize(card, before.height(), [card, width = before.width()] {
            return Motion::heightFor(card, width);
        });
    // The field is made during the rebuild, so it can take the focus only now.
    if (adding && m_address)
        m_address->setFocus();
}

// On success the model has already emptied the form's texts, and the form closes. On failure the
// form stays open, and the problem reaches it through formChanged.
void PagesPane::addPage() {
    if (m_model.add())
        setAdding(false);
}

// Several cards can carry this name and findChild returns one of them, so the Pages section has to
// stay first in sections(). The result is null while the form has no widget.
QWidget* PagesPane::pagesCard() const {
    return widget() ? widget()->findChild<QWidget*>(QStringLiteral("settings.card")) : nullptr;
}

QList<SettingsSection> PagesPane::sections() {
    QList<QWidget*> rows;
    if (m_model.settings().value(Setting::pageColumns()).isEmpty()) {
        QLabel* none =
            SettingsForm::detailLabel(tr("No pages yet. Add one here, or with + in the panel’s sidebar."));
        none->setFont(settingsFont(13));
        rows.append(none);
        // Makes list() return null while there are no pages.
        m_list = nullptr;
    } else {
        m_list = new PageColumnsList(m_model);
        rows.append(m_list);
    }
    if (!m_adding) {
        auto* add = new AddRowButton(tr("Add Page"), tr("a web address as a tool"));
        add->setObjectName(QStringLiteral("pages.addRow"));
        connect(add, &QPushButton::clicked, this, [this] { setAdding(true); });
        rows.append(add);
        // The form's pointers are cleared together, since showForm and setAdding take null to mean
        // that no form is there.
        m_address = nullptr;
        m_name = nullptr;
        m_problem = nullptr;
        m_add = nullptr;
    } else {
        m_address = new QLineEdit;
        m_address->setObjectName(QStringLiteral("pages.newAddress"));
        m_address->setAccessibleName(tr("Address"));
        m_address->setPlaceholderText(QStringLiteral("mail.example.com"));
        m_address->setMinimumWidth(240);
        m_address->setMaximumWidth(320);
        // The model keeps the typed text, so a rebuild with the form open, such as when the first
        // page is added elsewhere, does not lose it.
        m_address->setText(m_model.newAddress());
        // textEdited reports typing and not setText, so the texts that showForm writes do not come
        // back to the model as edits.
        connect(m_address, &QLineEdit::textEdited, &m_model, &PagesPaneModel::setNewAddress);
        connect(m_address, &QLineEdit::returnPressed, this, &PagesPane::addPage);
        m_name = new QLineEdit;
        m_name->setObjectName(QStringLiteral("pages.newName"));
        m_name->setAccessibleName(tr("Name"));
        m_name->setPlaceholderText(tr("Optional"));
        m_name->setMinimumWidth(240);
        m_name->setMaximumWidth(320);
        m_name->setText(m_model.newName());
        connect(m_name, &QLineEdit::textEdited, &m_model, &PagesPaneModel::setNewName);
        connect(m_name, &QLineEdit::returnPressed, this, &PagesPane::addPage);
        auto* buttons = new QWidget;
        auto* line = new QHBoxLayout(buttons);
        line->setContentsMargins(0, 0, 0, 0);
        m_problem = SettingsForm::detailLabel({}, buttons);
        m_problem->setObjectName(QStringLiteral("pages.problem"));
        TextTint::apply(m_problem, SettingsLook::problem());
        line->addWidget(m_problem, 1);
        auto* cancel = new SettingsButton(tr("Cancel"), SettingsButton::Kind::plain, buttons);
        connect(cancel, &QPushButton::clicked, this, [this] {
            // Cleared before closing; otherwise the model would keep the texts and the form would
            // show them when opened again.
            m_model.clearForm();
            setAdding(false);
        });
        m_add = new SettingsButton(tr("Add Page"), SettingsButton::Kind::prominent, buttons);
        m_add->setObjectName(QStringLiteral("pages.add"));
        connect(m_add, &QPushButton::clicked, this, &PagesPane::addPage);
        line->addWidget(cancel);
        line->addWidget(m_add);
        rows.append(SettingsForm::row(tr("Address"), {}, m_address));
        rows.append(SettingsForm::row(tr("Name"), {}, m_name));
        rows.append(buttons);
        // The new widgets take the model's state at once: whether the add button is enabled, and
        // the problem of an earlier try.
        showForm();
    }
    QList<SettingsSection> all{
        {tr("Pages"), rows,
         tr("Each page is a tool of its own; a group shows its pages as tabs. Hold Ctrl while "
            "dragging a page to put it in a group."),
         std::nullopt, nullptr}};
    all.append(AdvancedSections::sections(navigation(), pane(), [this] { return advanced(); }));
    return all;
}

void PagesPane::showForm() {
    // The button, the problem label and both fields are made and cleared together, so this one
    // check covers them all. formChanged can arrive while the form is closed.
    if (!m_add)
        return;
    // Just a blank address disables the button: three spaces do, "abc" does not. Whether the text
    // is a web address is decided in the model's add(), which Return also reaches without the
    // button.
    m_add->setEnabled(!m_model.newAddress().trimmed().isEmpty());
    m_problem->setText(m_model.problem().value_or(QString()));
    // Each keystroke comes back here through formChanged. Writing the text only when it differs
    // keeps the cursor where the user is typing.
    if (m_address->text() != m_model.newAddress())
        m_address->setText(m_model.newAddress());
    if (m_name->text() != m_model.newName())
        m_name->setText(m_model.newName());
}

QList<SettingsSection> PagesPane::advanced() {
    SettingsStore& settings = m_model.settings();
    // The same list gives the titles and the bound values, so positions match: the third title,
    // "3", stands for the third value, 3.
    const QList<qint64> choices = keepRunningChoices();
    QStringList titles;
    for (const qint64 pages : choices)
        titles.append(keepRunningTitle(pages, m_model.physicalMemory()));
    auto* keepRunning = new SettingsMenuButton(titles, tr("Pages that keep running"));
    SettingBinding::bind(keepRunning, settings, Setting::pagesKeepRunning(), choices);

    auto* signOut = new SettingsButton(tr("Sign Out…"));
    signOut->setObjectName(QStringLiteral("pages.signOut"));
    connect(signOut, &QPushButton::clicked, &m_model, &PagesPaneModel::signOutOfAll);

    QList<QWidget*> allowed;
    // Read once, so that the rows, the empty text and the explanation below them agree.
    const QList<PagesPaneModel::AllowedApp> apps = m_model.allowedApps();
    if (apps.isEmpty()) {
        QLabel* none = SettingsForm::detailLabel(tr("Every site asks before it opens another app."));
        none->setFont(settingsFont(13));
        allowed.append(none);
    }
    for (const PagesPaneModel::AllowedApp& app : apps)
        allowed.append(allowedAppRow(app.id(), app.name, app.icon, app.found, app.link.siteName()));

    return {
        {tr("Loading"),
         {SettingsForm::row(
              tr("Pages that keep running"),
              tr("Beyond this, the page viewed longest ago lets go and comes back where it was."),
              keepRunning),
          SettingBinding::switchRow(settings, Setting::pagesPreload(),
                                    tr("Load pages shortly after Brindlet starts"))},
         {},
         std::nullopt,
         nullptr},
        {{},
         {SettingBinding::switchRow(settings, Setting::pagesPauseMediaOnClose(),
                                    tr("Pause sound and video when the panel closes"))},
         {},
         std::nullopt,
         nullptr},
        {tr("Sign-ins"),
         {SettingsForm::row(tr("Sign out of all pages"),
                            tr("Their cookies and website data go too, also those of the notes web apps."),
                            signOut)},
         tr("Pages of one site share their sign-in."),
         std::nullopt,
         nullptr},
        {tr("Sites allowed to open apps"), allowed,
         apps.isEmpty()
             ? QString()
             : tr("When you click a link on one of these sites, the app opens without asking. Other sites "
                  "ask first."),
         std::nullopt, nullptr},
    };
}

QWidget* PagesPane::allowedAppRow(const QString& id, const QString& name, const QIcon& icon, bool found,
                                  const QString& site) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pages.allowed"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(SettingsForm::applicationIcon(icon, found, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(name, row);
    title->setFont(settingsFont(13));
    // An app that is not found still gets a row, dimmed and labelled, so that its permission can
    // be removed.
    if (!found)
        TextTint::apply(title, SettingsLook::detail());
    top->addWidget(title);
    if (!found)
        top->addWidget(SettingsForm::detailLabel(tr("Not on this computer"), row));
    top->addStretch(1);
    texts->addLayout(top);
    QLabel* where = SettingsForm::detailLabel(site, row);
    // Cutting in the middle keeps both the start and the end of a long site name readable.
    truncateOnOneLine(where, Qt::ElideMiddle);
    texts->addWidget(where);
    line->addLayout(texts, 1);
    auto* remove = new QToolButton(row);
    remove->setAutoRaise(true);
    remove->setIcon(Theme::symbol(QStringLiteral("minus.circle"), 13));
    remove->setToolTip(tr("Ask again before this site opens %1").arg(name));
    remove->setAccessibleName(tr("Remove %1 for %2").arg(name, site));
    // The id is copied, as the parameter refers to a temporary that is gone by the time of the
    // click. The row is not removed here; it goes when the settings observer rebuilds the form.
    connect(remove, &QToolButton::clicked, &m_model, [this, id] { m_model.removeAllowedApp(id); });
    line->addWidget(remove);
    return row;
}

} // namespace brindlet
