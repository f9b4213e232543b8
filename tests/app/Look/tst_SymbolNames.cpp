/*
 * Checks that the symbol names used by the interface can be drawn by the theme. The data function
 * gathers them from the tables for note commands, columns and settings panes, and from a
 * handwritten list of names that views pass directly. Each distinct name becomes one test row,
 * labelled with the place that named it first. The test then looks the name up and has it drawn.
 */
#include "TestRegistry.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Look/Theme.h"
#include "app/Settings/SettingsPaneList.h"
#include "core/Columns/ColumnID.h"
#include "core/Notes/NoteCommand.h"

#include <QSet>
#include <QTest>

using namespace brindlet;

namespace {

// Names the views pass to the theme as they stand, where no table of the tool lists them.
const QList<std::pair<const char*, QStringList>>& namedInViews() {
    static const QList<std::pair<const char*, QStringList>> views{
        {"column header",
         {"xmark", "ellipsis", "arrow.up.forward.app", "arrow.down.backward.square", "chevron.down", "plus"}},
        {"notes header",
         {"chevron.left", "plus", "magnifyingglass", "ellipsis.circle", "arrow.clockwise", "note.text",
          "folder", "globe"}},
        {"notes list", {"star", "star.fill", "plus"}},
        {"clipboard",
         {"pause.circle", "eye", "eye.slash", "plus", "star", "star.fill", "list.bullet", "lock",
          "text.alignleft", "doc.richtext", "link", "doc.on.doc", "photo", "exclamationmark.triangle"}},
        {"files",
         {"magnifyingglass", "list.bullet", "square.grid.2x2", "arrow.up.arrow.down", "folder.badge.plus",
          "tray", "folder", "doc", "tray.and.arrow.down", "questionmark.folder", "ellipsis",
          "chevron.right"}},
        {"calendar",
         {"line.3.horizontal.decrease.circle", "line.3.horizontal.decrease.circle.fill", "magnifyingglass",
          "arrow.clockwise", "plus", "rectangle.stack", "chevron.left", "chevron.right", "chevron.up",
          "chevron.down", "video.fill", "trash", "arrow.up.forward.app", "checkmark.circle.fill", "circle",
          "calendar"}},
        {"pages", {"chevron.left", "xmark", "arrow.clockwise", "safari", "globe"}},
        {"sidebar", {"plus", "globe", "person.2", "gearshape", "text.bubble"}},
        {"settings",
         {"chevron.right", "folder", "minus.circle", "ellipsis", "line.3.horizontal",
          "chevron.up.chevron.down", "chevron.down", "magnifyingglass", "xmark.circle.fill", "plus",
          "arrow.uturn.backward", "plus.circle.fill"}},
        {"back to top", {"chevron.up"}},
    };
    return views;
}

} // namespace

class TestSymbolNames : public QObject {
    Q_OBJECT

private slots:
    void everySymbolTheInterfaceNamesExists_data() {
        QTest::addColumn<QString>("name");
        QSet<QString> seen;
        const auto add = [&](const char* where, const QString& name) {
            // The sources overlap: "plus" stands under several headings below but gets a single
            // row. The label therefore tells where a name was met first, and a failure may concern
            // other places too.
            if (!seen.contains(name)) {
                seen.insert(name);
                QTest::addRow("%s: %s", where, qPrintable(name)) << name;
            }
        };
        for (const NoteCommand command : NoteCommands::allCases())
            add("note command", NoteCommands::symbol(command));
        for (const ColumnID& column : ColumnID::builtIn)
            add("column", ColumnInfo::of(column).symbol);
        // ColumnInfo::of also accepts an id made from a string, so the symbol it gives for such an
        // id is checked beside the built-in columns.
        add("column", ColumnInfo::of(ColumnID(QStringLiteral("pc-test"))).symbol);
        for (const SettingsPane& pane : SettingsPaneList::make({}))
            add("settings pane", pane.symbol);
        for (const auto& [where, names] : namedInViews())
            for (const QString& name : names)
                add(where, name);
    }
    void everySymbolTheInterfaceNamesExists() {
        QFETCH(QString, name);
        QVERIFY(Theme::hasSymbol(name));
        // Being known is not enough: the name also has to give an icon that is not null at a size
        // of 12.
        QVERIFY(!Theme::symbol(name, 12).isNull());
    }
};

BRINDLET_TEST(TestSymbolNames)
#include "tst_SymbolNames.moc"
