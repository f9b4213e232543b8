/*
 * Turns alerts, text questions and file panels into Qt widgets and hands back a button number, a
 * text or a path. Alerts and text questions share the title, role and escape helpers, so a
 * button's place in the alert's list decides both its role and its answer, firstButton plus the
 * index. Blocking dialogs run their exec() inside underneath(). File panels are prepared first,
 * then either block or, given a window, open as a sheet that returns at once and answers later
 * through the callback.
 */
#include "platform/Dialogs/QtDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brindlet {
namespace {

// Never returns an empty list: fill() takes the first button and escapeIndex() falls back to
// size() - 1.
QStringList buttonTitles(const Alert& alert) {
    //: The only button of an alert that names no buttons
    return alert.buttons.isEmpty() ? QStringList{QCoreApplication::translate("Dialogs", "OK")}
                                   : alert.buttons;
}

bool isCancelTitle(const QString& title) {
    // Compares translated text, so a title counts as Cancel only if the caller's translation reads
    // the same as this one.
    return title == QCoreApplication::translate("Dialogs", "Cancel");
}

QMessageBox::Icon icon(Alert::Style style) {
    switch (style) {
    case Alert::Style::informational:
        return QMessageBox::Information;
    case Alert::Style::critical:
        return QMessageBox::Critical;
    case Alert::Style::question:
        return QMessageBox::Question;
    case Alert::Style::warning:
        // Leaves the switch for the return below, which also catches a value outside the
        // enumeration. Without a default case, compilers can warn when a new style is not handled.
        break;
    }
    return QMessageBox::Warning;
}

// The first button accepts, one titled Cancel rejects, the others are further actions.
QDialogButtonBox::ButtonRole role(const QStringList& titles, qsizetype index) {
    // Tested before the index, so a Cancel in first place still rejects. Save, Don't Save, Cancel
    // become accept, action, reject.
    if (isCancelTitle(titles[index]))
        return QDialogButtonBox::RejectRole;
    return index == 0 ? QDialogButtonBox::AcceptRole : QDialogButtonBox::ActionRole;
}

// Escape answers with the button titled Cancel, else with the last button.
qsizetype escapeIndex(const QStringList& titles) {
    const auto cancel = std::find_if(titles.begin(), titles.end(), isCancelTitle);
    // Save, Cancel, Delete gives 1; Yes, No has no Cancel and gives 2 - 1 = 1.
    return cancel != titles.end() ? cancel - titles.begin() : titles.size() - 1;
}

// What open and save panels share.
template <typename Panel> void setUp(QFileDialog& dialog, const Panel& panel) {
    dialog.setObjectName(QStringLiteral("dialog.panel"));
    dialog.setWindowTitle(panel.title());
    // An empty prompt, directory or filter list leaves the dialog's own default in place.
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (!panel.directory.isEmpty())
        dialog.setDirectory(panel.directory);
    if (!panel.nameFilters.isEmpty())
        dialog.setNameFilters(panel.nameFilters);
}

// QMessageBox wraps its texts at a narrow width of its own: a line that fits a modest box (a
// version line) stays on one line.
void keepShortLinesWhole(QMessageBox& box) {
    constexpr int widest = 480;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        // Labels that do not wrap already keep their lines whole.
        if (!label->wordWrap() || label->text().isEmpty())
            continue;
        int longest = 0;
        for (const QString& line : label->text().split(u'\n'))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
        // The longest line decides for the whole label. With no margins, a longest line of 300
        // sets a minimum width of 302, while one of 481 leaves the label wrapping as before.
        const int margins = label->contentsMargins().left() + label->contentsMargins().right();
        if (longest + margins <= widest)
            label->setMinimumWidth(longest + margins + 2);
    }
}

} // namespace

QList<QAbstractButton*> QtDialogs::fill(QMessageBox& box, const Alert& alert) {
    box.setObjectName(QStringLiteral("dialog.alert"));
    box.setIcon(icon(alert.style));
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    // Must follow both texts, because it measures the labels that hold them.
    keepShortLinesWhole(box);
    const QStringList titles = buttonTitles(alert);
    // Kept in the alert's order, since the box may lay its buttons out differently by role; run()
    // turns a position in this list into the answer.
    QList<QAbstractButton*> buttons;
    // QMessageBox's roles are QDialogButtonBox's, value for value.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        buttons.append(box.addButton(titles[i], QMessageBox::ButtonRole(role(titles, i))));
        // Named by place, as the answer counts them: found by the remote control whatever the layout.
        buttons.last()->setObjectName(QStringLiteral("dialog.button%1").arg(i + 1));
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.setEscapeButton(buttons[escapeIndex(titles)]);
    if (alert.checkboxTitle) {
        // The box takes ownership of the checkbox. Without a title none is set, and run() finds a
        // null checkBox().
        auto* checkbox = new QCheckBox(*alert.checkboxTitle);
        checkbox->setChecked(alert.checkboxChecked);
        box.setCheckBox(checkbox);
    }
    if (alert.detailedText)
        box.setDetailedText(*alert.detailedText);
    return buttons;
}

int QtDialogs::run(Alert& alert) {
    // The alert is both input and output: its checkbox state is written back whichever button
    // ended the box.
    QMessageBox box;
    const QList<QAbstractButton*> buttons = fill(box, alert);
    const qsizetype escape = escapeIndex(buttonTitles(alert));
    QCheckBox* checkbox = box.checkBox();
    // The result of exec() is dropped because it does not identify custom buttons; clickedButton()
    // does.
    underneath([&] { return box.exec(); });
    if (checkbox)
        alert.checkboxChecked = checkbox->isChecked();
    // The index is -1 if the box ended without a click on one of these buttons, and the escape
    // button's place is used instead. A click on the third button gives firstButton + 2.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return firstButton + int(chosen >= 0 ? chosen : escape);
}

std::optional<QString> QtDialogs::askText(const Alert& alert, const QString& initial) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dialog.alert"));
    // The layout belongs to the dialog, and widgets added to it become the dialog's children, so
    // they are deleted with it.
    auto* layout = new QVBoxLayout(&dialog);
    auto* message = new QLabel(alert.message);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (!alert.informativeText.isEmpty()) {
        auto* informative = new QLabel(alert.informativeText);
        informative->setWordWrap(true);
        layout->addWidget(informative);
    }
    auto* field = new QLineEdit(initial);
    field->setObjectName(QStringLiteral("dialog.text"));
    field->setMinimumSize(260, 22);
    layout->addWidget(field);

    auto* box = new QDialogButtonBox;
    const QStringList titles = buttonTitles(alert);
    // Starts as the escape answer, which stands when the dialog is closed without a button. With
    // Rename and Cancel it is firstButton + 1 until Rename is clicked.
    int chosen = firstButton + int(escapeIndex(titles));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QPushButton* button = box->addButton(titles[i], role(titles, i));
        // Enter in the text field presses the first button.
        button->setDefault(i == 0);
        // Each button is connected by itself because a button box emits neither accepted nor
        // rejected for action roles. Capturing by reference works since clicks arrive while exec()
        // runs, when both locals are alive; the index is copied because it changes with the loop.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &chosen, i] {
            chosen = firstButton + int(i);
            dialog.done(chosen);
        });
    }
    layout->addWidget(box);

    field->setFocus();
    // Once the dialog shows: select the name without its extension, ready to be typed over.
    QTimer::singleShot(0, field, [field] { field->setSelection(0, int(selectionLength(field->text()))); });
    underneath([&] { return dialog.exec(); });
    // Only the first button yields the text, which may be empty; an absent value means another
    // answer was given.
    if (chosen != firstButton)
        return std::nullopt;
    return field->text();
}

namespace {

void prepareOpen(QFileDialog& dialog, const OpenPanel& panel) {
    setUp(dialog, panel);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt has no mode that takes either a file or a directory, so a panel that allows both is run
    // for files.
    if (panel.canChooseDirectories && !panel.canChooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
}

// Runs the prepared file dialog as a window-modal sheet on `window`, else modally, and calls
// `then` with the first path chosen.
template <typename Prepare>
void runPanel(QWidget* window, Prepare prepare, std::function<void(const QString&)> then) {
    // Owns the callback, because a sheet is answered after runPanel() has returned. A cancelled
    // panel never gets here, and an empty callback or path is passed over.
    auto finish = [then = std::move(then)](const QFileDialog& dialog) {
        const QStringList files = dialog.selectedFiles();
        if (then && !files.isEmpty() && !files.first().isEmpty())
            then(files.first());
    };
    if (window) {
        // Lives on the heap since open() does not block. It deletes itself on closing, or goes
        // with its parent window, in which case the callback is not called.
        auto* sheet = new QFileDialog(window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        prepare(*sheet);
        QObject::connect(sheet, &QFileDialog::accepted, sheet, [sheet, finish] { finish(*sheet); });
        sheet->open();
        return;
    }
    QFileDialog dialog;
    prepare(dialog);
    if (Dialogs::underneath([&] { return dialog.exec(); }) == QDialog::Accepted)
        finish(dialog);
}

} // namespace

std::optional<QString> QtDialogs::choose(const OpenPanel& panel) {
    QFileDialog dialog;
    prepareOpen(dialog, panel);
    if (underneath([&] { return dialog.exec(); }) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void QtDialogs::choose(const OpenPanel& panel, QWidget* window, std::function<void(const QString&)> then) {
    // Capturing the panel by reference is enough: runPanel() calls the prepare function before it
    // returns and does not keep it.
    runPanel(
        window, [&panel](QFileDialog& dialog) { prepareOpen(dialog, panel); }, std::move(then));
}

void QtDialogs::choose(const SavePanel& panel, QWidget* window, std::function<void(const QString&)> then) {
    runPanel(
        window,
        [&panel](QFileDialog& dialog) {
            setUp(dialog, panel);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // Accepts a name that does not exist yet, as saving a new file needs.
            dialog.setFileMode(QFileDialog::AnyFile);
            if (!panel.fileName.isEmpty())
                dialog.selectFile(panel.fileName);
        },
        std::move(then));
}

} // namespace brindlet
