#include "app/RemoteCommands.h"

#include "app/AppController.h"
#include "app/Columns/ColumnsController.h"
#include "app/Feedback/FeedbackModule.h"
#include "app/Files/FilesActions.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesModule.h"
#include "app/Panel/PanelController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

namespace brindlet {
namespace {

std::optional<QString> nameArgument(const RemoteRequest& request) {
    const auto name = request.args[QStringLiteral("name")];
    return name ? name->stringValue() : std::nullopt;
}

// Shown on screen: a window counts once the display server has put it there, which can be a while
// after it was asked to show, and a click before then reaches whatever lies below.
bool onScreen(const QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

QWidget* visibleWidget(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!onScreen(window))
            continue;
        if (window->objectName() == name)
            return window;
        for (QWidget* child : window->findChildren<QWidget*>(name))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

} // namespace

RemoteResponse RemoteCommands::answer(const RemoteRequest& request) {
    const std::string& command = request.command;
    if (command == "ping")
        return RemoteResponse::success(request.id, "pong");
    if (command == "panel.open") {
        m_app.panel().open(PanelOpenReason::remote);
        return RemoteResponse::success(request.id);
    }
    if (command == "panel.close") {
        if (m_app.panel().state() != PanelController::State::closed)
            m_app.panel().close(PanelCloseReason::remote);
        return RemoteResponse::success(request.id);
    }
    if (command == "panel.state")
        return RemoteResponse::success(request.id, panelState());
    if (command == "panel.columns")
        return RemoteResponse::success(request.id, panelColumns());
    if (command == "settings.get")
        return setting(request);
    if (command == "dialogs.record")
        return RemoteResponse::success(request.id, dialogRecord());
    if (command == "settings.set")
        return setSetting(request);
    if (command == "ui.rect")
        return widgetRect(request);
    if (command == "ui.texts")
        return RemoteResponse::success(request.id, visibleTexts());
    if (command == "ui.items")
        return itemTexts(request);
    // Undo and redo wait for the column's file operations to end: a key before then is refused.
    if (command == "files.busy") {
        const auto column = m_app.files() ? m_app.files()->column() : nullptr;
        return RemoteResponse::success(request.id, column && column->actions().busyCount() != 0);
    }
    if (command == "hangWatch.state")
        return RemoteResponse::success(request.id, m_app.feedback() && m_app.feedback()->watchesHangs());
    return RemoteResponse::failure(request.id, "unknown command");
}

JSONValue RemoteCommands::panelState() {
    return PanelController::rawValue(m_app.panel().state());
}

JSONValue RemoteCommands::panelColumns() {
    JSONValue::Array columns;
    for (const ColumnID& id : m_app.columns().visible())
        columns.append(id.json());
    return columns;
}

// The value in force: the stored one when the key takes it, else the key's default.
RemoteResponse RemoteCommands::setting(const RemoteRequest& request) {
    const std::optional<QString> name = nameArgument(request);
    if (!name)
        return RemoteResponse::failure(request.id, "settings.get needs a name");
    for (const AnySettingKey& key : Setting::all()) {
        if (key.name() != *name)
            continue;
        const std::optional<JSONValue> stored = m_app.settings().rawValue(key.name());
        return RemoteResponse::success(request.id,
                                       stored && key.accepts(*stored) ? *stored : key.defaultJSON());
    }
    return RemoteResponse::failure(request.id, "unknown setting: " + name->toStdString());
}

// Written as a settings pane writes it: only a value the key accepts.
RemoteResponse RemoteCommands::setSetting(const RemoteRequest& request) {
    const std::optional<QString> name = nameArgument(request);
    const auto value = request.args[QStringLiteral("value")];
    if (!name || !value)
        return RemoteResponse::failure(request.id, "settings.set needs a name and a value");
    for (const AnySettingKey& key : Setting::all()) {
        if (key.name() != *name)
            continue;
        if (!key.accepts(*value))
            return RemoteResponse::failure(request.id, "refused value for " + name->toStdString());
        m_app.settings().setRawValue(*value, key.name());
        return RemoteResponse::success(request.id);
    }
    return RemoteResponse::failure(request.id, "unknown setting: " + name->toStdString());
}

// Every text on screen in a label, a button or a field other than a password's: where it shows (X
// server coordinates, the part not clipped away), its widget's height and the height its lines need.
JSONValue RemoteCommands::visibleTexts() {
    JSONValue::Array texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowOpacity() < 1)
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            QString text;
            // Views that paint their own text name it in a property.
            if (const QVariant painted = widget->property("paintedText"); painted.isValid())
                text = painted.toString();
            else if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            else if (auto* field = qobject_cast<QLineEdit*>(widget);
                     field && field->echoMode() == QLineEdit::Normal)
                text = field->displayText();
            const QRect shown = widget->visibleRegion().boundingRect();
            if (text.trimmed().isEmpty() || !widget->isVisible() || shown.isEmpty())
                continue;
            // A line fits once its glyphs above the baseline do; only the last line's
            // descent may be clipped.
            const QMargins margins = widget->contentsMargins();
            const QFontMetrics metrics(widget->font());
            int needed = metrics.ascent();
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap())
                needed = label->heightForWidth(label->width()) - metrics.descent();
            else if (qobject_cast<QLabel*>(widget))
                needed = int(text.count(QLatin1Char('\n'))) * metrics.lineSpacing() + metrics.ascent() +
                         margins.top() + margins.bottom();
            // The part its parents leave it: a row lower than its lines cuts them; scrolling may.
            QRect kept = widget->rect();
            for (QWidget* child = widget; !child->isWindow() && child->parentWidget();
                 child = child->parentWidget()) {
                QWidget* parent = child->parentWidget();
                auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
                if (area && area->viewport() == parent)
                    break;
                kept &= QRect(widget->mapFrom(parent, QPoint(0, 0)), parent->size());
            }
            // A line wider than its label is cut at the edge unless the label ends it with "…".
            double wide = 0;
            if (auto* label = qobject_cast<QLabel*>(widget);
                label && !label->wordWrap() && label->textFormat() != Qt::RichText &&
                !label->property("brindletCut").isValid() && !Qt::mightBeRichText(text))
                for (const QString& line : text.split(QLatin1Char('\n')))
                    wide = std::max(wide, double(metrics.horizontalAdvance(line) + margins.left() +
                                                 margins.right() + 2 * label->margin()));
            // A check box's title ends where the box does.
            if (qobject_cast<QCheckBox*>(widget))
                wide = widget->sizeHint().width();
            JSONValue::Object entry{
                {QStringLiteral("text"), text},
                {QStringLiteral("name"), widget->objectName()},
                {QStringLiteral("rect"),
                 JSONValue::rect(QRectF(widget->mapToGlobal(shown.topLeft()), shown.size()))},
                {QStringLiteral("height"), double(kept.height())},
                {QStringLiteral("whole"), shown == widget->rect()},
                {QStringLiteral("needed"), double(needed)},
                {QStringLiteral("width"), double(kept.width())},
                {QStringLiteral("wide"), wide}};
            texts.append(entry);
        }
    }
    return texts;
}

JSONValue RemoteCommands::dialogRecord() {
    JSONValue::Array lines;
    for (const QString& line : m_app.dialogs().recorded())
        lines.append(line);
    return lines;
}

// In the X server's coordinates, for synthetic pointer events.
RemoteResponse RemoteCommands::widgetRect(const RemoteRequest& request) {
    const std::optional<QString> name = nameArgument(request);
    if (!name)
        return RemoteResponse::failure(request.id, "ui.rect needs a name");
    // "popup": the menu or popover open on top.
    QWidget* widget = *name == u"popup" ? QApplication::activePopupWidget() : visibleWidget(*name);
    if (widget && *name == u"popup" && !onScreen(widget))
        widget = nullptr;
    if (!widget)
        return RemoteResponse::failure(request.id, "no visible widget named " + name->toStdString());
    return RemoteResponse::success(
        request.id, JSONValue::rect(QRectF(widget->mapToGlobal(QPoint(0, 0)), widget->size())));
}

// What a list or icon view shows, row by row: a view is drawn empty until its items have come.
RemoteResponse RemoteCommands::itemTexts(const RemoteRequest& request) {
    const std::optional<QString> name = nameArgument(request);
    if (!name)
        return RemoteResponse::failure(request.id, "ui.items needs a name");
    auto* view = qobject_cast<QAbstractItemView*>(visibleWidget(*name));
    if (!view || !view->model())
        return RemoteResponse::failure(request.id, "no visible item view named " + name->toStdString());
    const QAbstractItemModel& model = *view->model();
    JSONValue::Array texts;
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
        texts.append(model.index(row, 0, view->rootIndex()).data().toString());
    return RemoteResponse::success(request.id, texts);
}

} // namespace brindlet
