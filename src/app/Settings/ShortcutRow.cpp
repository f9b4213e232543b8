#include "app/Settings/ShortcutRow.h"

#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Look/Theme.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr int labelWidth = 64;

// The keys on a settings button: at least 64 wide, centred, in the detail colour while "None".
class KeyButton final : public SettingsButton {
public:
    explicit KeyButton(QWidget* parent) : SettingsButton(QString(), Kind::plain, parent) {}

    void setLabel(const QString& label, bool quiet) {
        m_label = label;
        m_quiet = quiet;
        setAccessibleName(label);
        updateGeometry();
        update();
    }
    const QString& label() const { return m_label; }

    QSize sizeHint() const override {
        const int text = std::max(labelWidth, QFontMetrics(font()).horizontalAdvance(m_label) + 4);
        return {text + 24, SettingsButton::sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        SettingsButton::paintEvent(event);
        QPainter painter(this);
        if (!isEnabled())
            painter.setOpacity(0.45);
        painter.setPen(m_quiet ? Theme::color(SettingsLook::detail(), this)
                               : palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, m_label);
    }

private:
    QString m_label;
    bool m_quiet = false;
};

} // namespace

ShortcutRow::ShortcutRow(ShortcutsPaneModel& model, SettingsStore& settings, ShortcutDefinition definition,
                         const std::optional<QString>& title, bool showsReset, QWidget* parent)
    : QWidget(parent), m_model(model), m_definition(std::move(definition)),
      m_title(title.value_or(m_definition.title)), m_showsReset(showsReset) {
    setObjectName(QStringLiteral("shortcut.") + m_definition.id);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    // The keys go under the title when the two do not fit side by side.
    auto* controls = new QWidget(this);
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    m_reset = new QToolButton(this);
    m_reset->setObjectName(objectName() + QStringLiteral(".reset"));
    m_reset->setAutoRaise(true);
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setIcon(Theme::symbol(QStringLiteral("arrow.uturn.backward"), 12, QFont::Medium));
    if (m_definition.standard)
        //: Settings › Shortcuts: the tooltip of the button that gives a shortcut its standard keys
        m_reset->setToolTip(tr("Back to %1").arg(m_definition.standard->symbol()));
    else
        //: Settings › Shortcuts: the tooltip of the button that resets a shortcut without standard keys
        m_reset->setToolTip(tr("Back to none"));
    //: Settings › Shortcuts: the accessible name of a shortcut's reset button
    m_reset->setAccessibleName(tr("Reset %1").arg(m_title));
    connect(m_reset, &QToolButton::clicked, this, [this] { m_model.reset(m_definition); });
    line->addWidget(m_reset, 0, Qt::AlignVCenter);

    m_key = new KeyButton(this);
    m_key->setObjectName(objectName() + QStringLiteral(".key"));
    m_key->setEnabled(!m_definition.fixed);
    if (m_definition.fixed)
        //: Settings › Shortcuts: the tooltip of a shortcut whose keys are fixed
        m_key->setToolTip(tr("This shortcut cannot be changed."));
    connect(m_key, &QPushButton::clicked, this, [this] {
        if (m_model.recording() == m_definition.id)
            m_model.stopRecording();
        else
            m_model.startRecording(m_definition);
    });
    line->addWidget(m_key, 0, Qt::AlignVCenter);
    stack->addWidget(SettingsForm::row(new SettingLabel(m_title, {}), controls));

    m_problem = new QLabel(this);
    m_problem->setObjectName(objectName() + QStringLiteral(".problem"));
    m_problem->setFont(settingsFont(11));
    m_problem->setWordWrap(true);
    QPalette palette = m_problem->palette();
    palette.setColor(QPalette::WindowText, Theme::color(SettingsLook::problem(), this));
    m_problem->setPalette(palette);
    stack->addWidget(m_problem);

    connect(&m_model, &ShortcutsPaneModel::changed, this, &ShortcutRow::refresh);
    m_observation = settings.observe(QList<AnySettingKey>{Setting::shortcuts().erased()},
                                     [this](const QString&) { refresh(); });
    refresh();
}

QString ShortcutRow::keyText() const {
    return static_cast<const KeyButton*>(m_key)->label();
}

void ShortcutRow::refresh() {
    const bool recording = m_model.recording() == m_definition.id;
    const std::optional<ShortcutKey> key = m_model.currentKey(m_definition);
    auto* button = static_cast<KeyButton*>(m_key);
    if (recording)
        //: Settings › Shortcuts: on a shortcut's button while its new keys are awaited
        button->setLabel(tr("Type a shortcut"), false);
    else if (key)
        button->setLabel(key->symbol(), false);
    else
        //: Settings › Shortcuts: a shortcut that has no keys
        button->setLabel(tr("None"), true);
    m_reset->setVisible(m_showsReset && m_model.isChanged(m_definition));
    const QString problem = m_model.problems().value(m_definition.id);
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

} // namespace brindlet
