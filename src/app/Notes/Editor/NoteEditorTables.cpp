/*
 * Finds the table around a position, changes it as a model and writes it back as Markdown.
 * tableContext locates the block, row and column, model parses the rows, a TableChange alters the
 * result, and editTable replaces the whole block through run. Menus and added rows all go through
 * editTable, while deleting a table cuts the block directly. m_editedTable remembers where a table
 * touched by typing starts; once the caret leaves it, the table is realigned, provided it is still
 * there and its content survives.
 */
#include "app/Notes/Editor/NoteEditor.h"

#include "core/Markdown/MarkdownTable.h"
#include "core/Markdown/TableLayout.h"
#include "core/Markdown/UnitScan.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace brindlet {

namespace {

// A quick test for a table mark somewhere in the line. It does not parse, so a match means just
// that the line could belong to a table.
bool mayBeTableText(QStringView line) {
    return unitscan::findTableMark(line.utf16(), 0, line.size()) < line.size();
}

} // namespace

// The line that holds a position, without its break.
static TextRange lineAt(const QString& text, qsizetype position) {
    // A break belongs to the line it ends. In "ab\ncd" position 2 gives {0, 2} and position 3
    // gives {3, 2}. Position 0 is kept away from lastIndexOf, where -1 would mean the last
    // character.
    const qsizetype start = position == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
    qsizetype end = text.indexOf(QLatin1Char('\n'), position);
    if (end < 0)
        end = text.size();
    return {start, end - start};
}

// The position must lie within the text, its end included; callers check this first.
bool NoteEditor::mayBeTableLine(qsizetype position) const {
    const TextRange line = lineAt(m_text, position);
    return mayBeTableText(QStringView(m_text).sliced(line.location, line.length));
}

// Grows from the line at the position over neighbouring lines that could be table text, without
// parsing the document. The result is therefore a guess at a table's extent, with no break at its
// end.
std::optional<TextRange> NoteEditor::tableRun(qsizetype position) const {
    if (position > m_text.size() || !mayBeTableLine(position))
        return std::nullopt;
    const TextRange first = lineAt(m_text, position);
    qsizetype start = first.location;
    // start is at the beginning of a line, so start - 1 is the break that ends the line before,
    // and lineAt gives that line.
    while (start > 0 && mayBeTableLine(start - 1))
        start = lineAt(m_text, start - 1).location;
    qsizetype end = first.end();
    // While end is short of the text's size it sits on a break, so end + 1 is a valid position.
    // After a final break that position is the end of the text, whose empty line stops the loop.
    while (end < m_text.size()) {
        const TextRange next = lineAt(m_text, end + 1);
        if (next.length == 0 || !mayBeTableLine(next.location))
            break;
        end = next.end();
    }
    return TextRange{start, end - start};
}

// Answers just for positions in a table of the parsed document, and not in a plain note. Row and
// column count within the block's laid-out rows, where rows without content are included; model
// turns the row into a content row.
std::optional<NoteEditor::TableContext> NoteEditor::tableContext(qsizetype position) {
    if (m_isPlain || position > m_text.size())
        return std::nullopt;
    const MarkdownDocument& doc = document();
    if (doc.lines().isEmpty())
        return std::nullopt;
    const std::optional<MarkdownBlock> block = doc.block(doc.lineIndex(position));
    if (!block || block->kind.type != MarkdownBlock::Kind::Type::table)
        return std::nullopt;
    TableContext context{*block, TableLayout::rows(*block, doc), 0, 0};
    if (const auto cell = TableLayout::cell(position, context.rows)) {
        context.row = cell->row;
        context.column = cell->column;
        return context;
    }
    // No cell claims the position, so the row alone is looked up and the column stays 0.
    for (qsizetype i = 0; i < context.rows.size(); ++i) {
        if (context.rows[i].range.holds(position)) {
            context.row = i;
            return context;
        }
    }
    return std::nullopt;
}

// Parses the rows into a table and translates the row number. The header is row 0 and body rows
// follow, with rows that hold no content left out.
std::optional<NoteEditor::TableModel> NoteEditor::model(const TableContext& context) const {
    QStringList lines;
    for (const TableRow& row : context.rows)
        lines.append(m_text.mid(row.range.location, row.range.length));
    // Box-drawn tables have a parser of their own. Edits are written with markdown(), so changing
    // such a table turns it into a Markdown one.
    const std::optional<MarkdownTable> table = context.block.kind.boxDrawn
                                                   ? MarkdownTable::fromBoxLines(lines)
                                                   : MarkdownTable::fromMarkdownLines(lines);
    if (!table)
        return std::nullopt;
    // If row 1 of the block holds no content, block row 2 becomes row 1 here. A position on the
    // row without content keeps 0, which means the header.
    qsizetype row = 0;
    qsizetype contentIndex = 0;
    for (qsizetype i = 0; i < context.rows.size(); ++i) {
        if (!context.rows[i].isContent())
            continue;
        if (i == context.row) {
            row = contentIndex;
            break;
        }
        ++contentIndex;
    }
    // Keeps the column within the parsed table; the inner max avoids a limit of -1 when there are
    // no columns.
    const qsizetype column = std::min(context.column, std::max<qsizetype>(table->columnCount() - 1, 0));
    return TableModel{*table, row, column};
}

// Applies a change to the table at a position and puts the caret in the cell the change names.
// Each attempt calls the change twice, once for the text and once for the caret, each time on a
// newly parsed table. A change must therefore depend on its arguments alone and give the same
// result both times.
void NoteEditor::editTable(qsizetype position, TableChange change) {
    QPointer<NoteEditor> self(this);
    // Shared, because run copies the closures: keep has to see the cell that edit stored,
    // whichever copies are called.
    auto target = std::make_shared<std::optional<std::pair<qsizetype, qsizetype>>>();
    const Edit edit = [self, position, change, target]() -> std::optional<TextEdit> {
        if (!self)
            return std::nullopt;
        const auto context = self->tableContext(position);
        auto found = context ? self->model(*context) : std::nullopt;
        if (!found)
            return std::nullopt;
        *target = change(found->table, found->row, found->column);
        // The start of the block is the caret position to fall back on when keep finds no cell.
        return TextEdit{context->block.range, found->table.markdown(), {context->block.range.location, 0}};
    };
    const KeptSelection keep = [self, position, change, target]() -> std::optional<TextRange> {
        if (!self || !*target)
            return std::nullopt;
        const auto context = self->tableContext(position);
        auto found = context ? self->model(*context) : std::nullopt;
        if (!found)
            return std::nullopt;
        change(found->table, found->row, found->column);
        // The rewritten table is parsed by itself to learn where its cells lie, since alignment
        // may have moved them. Those positions count from 0 and need the block's start added: a
        // cell ending at 7 in a block at 100 puts the caret at 107.
        const MarkdownDocument rewritten(found->table.markdown());
        if (rewritten.blocks().isEmpty())
            return std::nullopt;
        QList<TableRow> content;
        for (const TableRow& row : TableLayout::rows(rewritten.blocks().first(), rewritten)) {
            // The target row counts content rows, so the others must go before it is used as an
            // index.
            if (row.isContent())
                content.append(row);
        }
        const auto [row, column] = **target;
        if (row < 0 || row >= content.size() || content[row].cells.isEmpty())
            return std::nullopt;
        const QList<TextRange>& cells = content[row].cells;
        // A column beyond the row is pulled back to its last cell: column 5 in a row of 3 cells
        // gives 2.
        const TextRange cell = cells[std::clamp<qsizetype>(column, 0, cells.size() - 1)];
        return TextRange{context->block.range.location + cell.end(), 0};
    };
    run(edit, keep, nullptr, false, true, 0, m_docID);
    // The rewrite already has the form that tidying would give, so leaving the table need not
    // start one.
    m_editedTable.reset();
}

// Builds the entries for a row, for a column, or for both plus deletion when part is empty; any
// other part gives an empty list. The position is resolved when an entry is triggered, not now.
// The actions belong to owner, which must outlive their use.
QList<QAction*> NoteEditor::tableMenuItems(qsizetype position, const QString& part, QObject* owner) {
    QList<QAction*> items;
    QPointer<NoteEditor> self(this);
    const auto item = [&](const QString& title, TableChange change) {
        auto* action = new QAction(title, owner);
        connect(action, &QAction::triggered, this, [self, position, change] {
            if (self)
                self->editTable(position, change);
        });
        items.append(action);
    };
    const auto separator = [&] {
        auto* action = new QAction(owner);
        action->setSeparator(true);
        items.append(action);
    };
    const bool rows = part.isEmpty() || part == QLatin1String("row");
    const bool columns = part.isEmpty() || part == QLatin1String("column");
    if (rows) {
        item(tr("Insert Row Above"), [](MarkdownTable& t, qsizetype r, qsizetype c) {
            // Nothing can stand above a header, so the old header becomes the first body row and
            // an empty header takes its place. Elsewhere body indexes are one less than table
            // rows: above row 2 means body index 1.
            if (r == 0) {
                t.rows.prepend(t.header);
                t.header = QStringList(t.columnCount(), QString());
            } else {
                t.insertRow(r - 1);
            }
            return std::pair{r, c};
        });
        item(tr("Insert Row Below"), [](MarkdownTable& t, qsizetype r, qsizetype c) {
            // The body index is r itself here, because the row below table row r is body row r;
            // under the header that is 0.
            t.insertRow(r);
            return std::pair{r + 1, c};
        });
        item(tr("Delete Row"), [](MarkdownTable& t, qsizetype r, qsizetype c) {
            // After deleting the last row the caret moves up to the new last one.
            if (r > 0) {
                t.deleteRow(r - 1);
                return std::pair{std::min(r, t.rowCount() - 1), c};
            }
            // Deleting the header promotes the first body row. With no body rows the header stays,
            // as a table needs one.
            if (!t.rows.isEmpty())
                t.header = t.rows.takeFirst();
            return std::pair{qsizetype(0), c};
        });
    }
    if (part.isEmpty())
        separator();
    if (columns) {
        item(tr("Insert Column Left"), [](MarkdownTable& t, qsizetype r, qsizetype c) {
            t.insertColumn(c);
            return std::pair{r, c};
        });
        item(tr("Insert Column Right"), [](MarkdownTable& t, qsizetype r, qsizetype c) {
            t.insertColumn(c + 1);
            return std::pair{r, c + 1};
        });
        item(tr("Delete Column"), [](MarkdownTable& t, qsizetype r, qsizetype c) {
            t.deleteColumn(c);
            // Deleting the last column leaves c one too high, so it is lowered to the new last
            // column.
            return std::pair{r, std::min(c, t.columnCount() - 1)};
        });
        separator();
        //: Notes: a table cell’s menu: submenu with Align Left, Center and Right
        auto* alignment = new QAction(tr("Alignment"), owner);
        auto* submenu = new QMenu(tr("Alignment"));
        // The submenu has no parent, since owner need not be a widget and setMenu does not take
        // ownership. It is tied to its action's life instead.
        connect(alignment, &QObject::destroyed, submenu, &QObject::deleteLater);
        const auto align = [&](const QString& title, MarkdownTable::Alignment value) {
            auto* action = submenu->addAction(title);
            connect(action, &QAction::triggered, this, [self, position, value] {
                if (!self)
                    return;
                self->editTable(position, [value](MarkdownTable& t, qsizetype r, qsizetype c) {
                    if (c >= 0 && c < t.alignments.size())
                        t.alignments[c] = value;
                    return std::pair{r, c};
                });
            });
        };
        //: Notes: a table cell’s menu: aligns the column
        align(tr("Align Left"), MarkdownTable::Alignment::left);
        //: Notes: a table cell’s menu: aligns the column
        align(tr("Align Center"), MarkdownTable::Alignment::center);
        //: Notes: a table cell’s menu: aligns the column
        align(tr("Align Right"), MarkdownTable::Alignment::right);
        alignment->setMenu(submenu);
        items.append(alignment);
    }
    if (part.isEmpty()) {
        separator();
        auto* remove = new QAction(tr("Delete Table"), owner);
        connect(remove, &QAction::triggered, this, [self, position] {
            if (self)
                self->deleteTable(position);
        });
        items.append(remove);
    }
    return items;
}

// The point is in the view's coordinates. The menu owns its actions and deletes itself when
// closed.
void NoteEditor::showTableMenu(qsizetype position, const QString& part, QPointF point) {
    QWidget* view = m_page ? m_page->widget() : nullptr;
    auto* menu = new QMenu(view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(tableMenuItems(position, part, menu));
    // A menu that is not shown does not close either, so it has to be deleted by hand.
    if (menu->isEmpty() || !view) {
        delete menu;
        return;
    }
    menu->popup(view->mapToGlobal(point.toPoint()));
}

// Asks the page where the caret is and opens the menu beneath it. The caret position is kept from
// the time of asking, so the entries act on that table even if the caret moves.
void NoteEditor::showTableMenuAtCaret() {
    const qsizetype caret = m_selection.location;
    QPointer<NoteEditor> self(this);
    call(QStringLiteral("return brin.rect(from, to)"),
         {{QStringLiteral("from"), double(caret)}, {QStringLiteral("to"), double(caret)}},
         [self, caret](const QJsonValue& answer) {
             if (!self)
                 return;
             const QJsonObject rect = answer.toObject();
             QPointF point;
             if (rect.value(QLatin1String("x")).isDouble() && rect.value(QLatin1String("y")).isDouble() &&
                 rect.value(QLatin1String("height")).isDouble()) {
                 // Four below the caret's lower edge: y 100 with height 18 gives 122.
                 point = {rect.value(QLatin1String("x")).toDouble(),
                          rect.value(QLatin1String("y")).toDouble() +
                              rect.value(QLatin1String("height")).toDouble() + 4};
             } else {
                 QWidget* view = self->m_page ? self->m_page->widget() : nullptr;
                 point = {view ? view->width() / 2.0 : 0, 20};
             }
             self->showTableMenu(caret, QString(), point);
         });
}

// Appends after the last body row whichever row the position is in. The column is clamped later,
// in editTable.
void NoteEditor::addTableRow(qsizetype position, int column) {
    editTable(position, [column](MarkdownTable& t, qsizetype, qsizetype) {
        t.insertRow(t.rows.size());
        return std::pair{t.rowCount() - 1, qsizetype(column)};
    });
}

// Removes the table along with a neighbouring break or blank line, so that no double gap is left
// behind. The block is looked up again on each attempt, and nothing is sent if the position is no
// longer in a table.
void NoteEditor::deleteTable(qsizetype position) {
    QPointer<NoteEditor> self(this);
    run(
        [self, position]() -> std::optional<TextEdit> {
            if (!self)
                return std::nullopt;
            const auto context = self->tableContext(position);
            if (!context)
                return std::nullopt;
            const MarkdownDocument& doc = self->document();
            const QList<MarkdownLine>& lines = doc.lines();
            const qsizetype first = context->block.lines.first;
            const qsizetype last = context->block.lines.last;
            const auto blank = [&](qsizetype index) {
                return doc.text(lines[index].range).trimmed().isEmpty();
            };
            const auto lineStart = [&](qsizetype index) { return lines[index].range.location; };
            const TextRange block = context->block.range;
            qsizetype from = block.location;
            qsizetype to = block.end();
            // With no line after the table, the cut starts at the end of the line before, so no
            // empty line is left at the bottom. A table on the first line is cut from its own
            // start.
            if (last + 1 >= lines.size()) {
                if (first > 0)
                    from = lines[first - 1].range.end();
            } else if ((first == 0 || blank(first - 1)) && blank(last + 1)) {
                to = last + 2 < lines.size() ? lineStart(last + 2) : lines[last + 1].range.end();
            } else {
                // Otherwise the next line moves up to where the table began.
                to = lineStart(last + 1);
            }
            return TextEdit{{from, to - from}, QString(), {from, 0}};
        },
        nullptr, nullptr, false, true, 0, m_docID);
    m_editedTable.reset();
}

// Marks a table as edited when the caret is in a run of table lines and one of the last changes
// starts there. A selection does not count. The start of the run is what leaveEditedTable later
// compares.
void NoteEditor::noteTableEdit() {
    if (m_selection.length != 0)
        return;
    const std::optional<TextRange> run = tableRun(m_selection.location);
    if (!run)
        return;
    for (const TextRange& changed : m_lastChanged) {
        if (run->holds(changed.location)) {
            m_editedTable = run->location;
            return;
        }
    }
}

void NoteEditor::leaveEditedTable() {
    if (!m_editedTable)
        return;
    const std::optional<TextRange> run = tableRun(m_selection.location);
    // The same start means the caret is still in that table, so tidying waits.
    if (run && run->location == *m_editedTable)
        return;
    // Cleared before the timer is set, so a second call cannot queue the same tidy twice.
    const qsizetype start = *std::exchange(m_editedTable, std::nullopt);
    const int doc = m_docID;
    // Runs from the event loop, after the current selection or text change has been dealt with.
    // With this as context, the timer is dropped if the editor is destroyed.
    QTimer::singleShot(0, this, [this, start, doc] { tidyTable(start, doc); });
}

// Replaces a table with its aligned form once it has been left. The id guards against a note
// switched before the timer fired.
void NoteEditor::tidyTable(qsizetype position, int doc) {
    if (doc != m_docID)
        return;
    QPointer<NoteEditor> self(this);
    // The aligned text and the block it replaces; none when the rewrite would change the content.
    const auto tidied = [self, position]() -> std::optional<std::pair<TextRange, QString>> {
        if (!self || position > self->m_text.size())
            return std::nullopt;
        const auto context = self->tableContext(position);
        // The block must start exactly at the remembered position; otherwise the table has moved
        // or is no longer one, and it is left alone.
        if (!context || context->block.range.location != position)
            return std::nullopt;
        const auto found = self->model(*context);
        if (!found)
            return std::nullopt;
        const QString aligned = found->table.markdown();
        // An already aligned table needs no edit, which avoids sending a change that changes
        // nothing.
        if (aligned == self->m_text.mid(context->block.range.location, context->block.range.length))
            return std::nullopt;
        if (MarkdownTable::fromMarkdownLines(aligned.split(QLatin1Char('\n'))) != std::optional(found->table))
            return std::nullopt;
        return std::pair{context->block.range, aligned};
    };
    const Edit edit = [self, tidied]() -> std::optional<TextEdit> {
        const auto result = tidied();
        if (!self || !result)
            return std::nullopt;
        return TextEdit{result->first, result->second, self->m_selection};
    };
    const KeptSelection keep = [self, tidied]() -> std::optional<TextRange> {
        const auto result = tidied();
        if (!self || !result)
            return std::nullopt;
        const qsizetype difference = result->second.size() - result->first.length;
        TextRange selection = self->m_selection;
        // The caret is normally outside the table by now. One at or after the block's end moves
        // with the change in length: if 40 characters become 46, 150 turns into 156. An earlier
        // one stays.
        if (selection.location >= result->first.end())
            selection.location += difference;
        return selection;
    };
    run(edit, keep, nullptr, false, true, 0, doc);
}

} // namespace brindlet
