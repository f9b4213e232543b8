// The note editor page: CodeMirror over one Markdown document, driven by the host through the
// global `brin` object and answering with messages posted to the host's "bridge".
import { EditorState, Compartment, StateField, StateEffect, RangeSetBuilder } from "@codemirror/state";
import { EditorView, Decoration, ViewPlugin, WidgetType, keymap, drawSelection } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, undo, redo, selectAll, undoDepth, redoDepth } from "@codemirror/commands";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { syntaxTree, syntaxHighlighting, HighlightStyle } from "@codemirror/language";
import { search, searchKeymap, openSearchPanel, closeSearchPanel, searchPanelOpen, findNext, findPrevious } from "@codemirror/search";
import { tags } from "@lezer/highlight";

const words = window.brinWords || {};
const word = (key, fallback) => (typeof words[key] === "string" ? words[key] : fallback);
// The editor's own texts (the find bar, its announcements), translated by the host.
const phrases = words.phrases && typeof words.phrases === "object" ? words.phrases : {};

function post(message) {
  if (window.__brinHost) window.__brinHost.post(message);
}

let docID = 0;
// Key presses the page was given, told with every change and selection: the host keeps the text of
// keys not told yet, for its checkpoints.
let keysSeen = 0;
window.addEventListener("keydown", () => { keysSeen += 1; }, true);
let version = 0;
let copyMarkdown = false;
let styledMode = true;
let keyboard = false;

// ---- search marks and moved text ----

const setFound = StateEffect.define();
const foundField = StateField.define({
  create: () => Decoration.none,
  update(marks, tr) {
    marks = marks.map(tr.changes);
    for (const e of tr.effects) if (e.is(setFound)) marks = e.value;
    return marks;
  },
  provide: (f) => EditorView.decorations.from(f),
});

const setMoved = StateEffect.define();
const movedField = StateField.define({
  create: () => Decoration.none,
  update(marks, tr) {
    marks = marks.map(tr.changes);
    for (const e of tr.effects) if (e.is(setMoved)) marks = e.value;
    return marks;
  },
  provide: (f) => EditorView.decorations.from(f),
});

// ---- styled mode ----

const highlight = HighlightStyle.define([
  { tag: tags.strong, fontWeight: "700" },
  { tag: tags.emphasis, fontStyle: "italic" },
  { tag: tags.strikethrough, textDecoration: "line-through" },
  { tag: tags.monospace, fontFamily: "monospace", fontSize: "0.9em" },
  { tag: tags.link, class: "brin-link" },
  { tag: tags.url, class: "brin-link" },
  { tag: tags.processingInstruction, class: "brin-mark" },
]);

function button(className, text, title, onPress) {
  const b = document.createElement("button");
  b.className = className;
  b.textContent = text; // never markup
  if (title) b.title = title;
  b.tabIndex = -1;
  b.addEventListener("mousedown", (event) => event.preventDefault());
  b.addEventListener("click", (event) => {
    event.preventDefault();
    event.stopPropagation();
    onPress(event, b);
  });
  return b;
}

class TaskBox extends WidgetType {
  constructor(checked, from) { super(); this.checked = checked; this.from = from; }
  eq(other) { return other.checked === this.checked && other.from === this.from; }
  toDOM(view) {
    const box = document.createElement("input");
    box.type = "checkbox";
    box.className = "brin-task";
    box.checked = this.checked;
    box.addEventListener("mousedown", (event) => event.preventDefault());
    box.addEventListener("click", (event) => {
      event.preventDefault();
      toggleTaskAt(view, view.posAtDOM(box));
    });
    return box;
  }
  ignoreEvent() { return true; }
}

class CopyButton extends WidgetType {
  constructor(code) { super(); this.code = code; }
  eq(other) { return other.code === this.code; }
  toDOM() {
    return button("brin-copy", word("copyCode", "Copy the code"), word("copyCode", "Copy the code"), (event, b) => {
      post({ type: "copyCode", text: this.code });
      b.textContent = word("copied", "Copied");
      setTimeout(() => { b.textContent = word("copyCode", "Copy the code"); }, 1200);
    });
  }
  ignoreEvent() { return true; }
}

class Grip extends WidgetType {
  eq() { return true; }
  toDOM(view) {
    const g = document.createElement("span");
    g.className = "brin-grip";
    g.textContent = "\u22ee";
    g.title = word("dragItem", "Drag to move this item");
    g.addEventListener("mousedown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      beginDrag(view, "item", view.posAtDOM(g), event);
    });
    return g;
  }
  ignoreEvent() { return true; }
}

class TableHandle extends WidgetType {
  constructor(part, pos, title, label) { super(); this.part = part; this.pos = pos; this.title = title; this.label = label; }
  eq(other) { return other.part === this.part && other.pos === this.pos; }
  toDOM(view) {
    const b = button("brin-handle", this.label, this.title, () => {
      if (dragEndedAt === b) { dragEndedAt = null; return; } // the end of a drag is no click
      const r = b.getBoundingClientRect();
      post({ type: "tableMenu", doc: docID, pos: this.pos, part: this.part, x: r.left, y: r.bottom });
    });
    b.dataset.part = this.part;
    if (this.part === "row" || this.part === "column")
      b.addEventListener("mousedown", (event) => { if (event.button === 0) beginDrag(view, this.part, this.pos, event, b); });
    return b;
  }
  ignoreEvent() { return true; }
}

class AddRow extends WidgetType {
  constructor(pos) { super(); this.pos = pos; }
  eq(other) { return other.pos === this.pos; }
  toDOM() {
    return button("brin-addrow", "+", "", () => post({ type: "tableAddRow", doc: docID, pos: this.pos, column: 0 }));
  }
  ignoreEvent() { return true; }
}

function styledDecorations(view) {
  const marks = [];
  const doc = view.state.doc;
  for (const { from, to } of view.visibleRanges) {
    syntaxTree(view.state).iterate({
      from, to,
      enter(node) {
        const name = node.name;
        const line = doc.lineAt(node.from);
        if (/^ATXHeading[1-6]$/.test(name) || /^SetextHeading[12]$/.test(name)) {
          const level = Number(name[name.length - 1]);
          marks.push(Decoration.line({ class: level === 1 ? "brin-h1" : level === 2 ? "brin-h2" : "brin-h3" }).range(line.from));
        } else if (name === "HeaderMark" || name === "EmphasisMark" || name === "CodeMark" || name === "StrikethroughMark" || name === "QuoteMark") {
          if (node.to > node.from) marks.push(Decoration.mark({ class: "brin-mark" }).range(node.from, node.to));
        } else if (name === "Blockquote") {
          for (let l = line.number; l <= doc.lineAt(node.to).number; l++)
            marks.push(Decoration.line({ class: "brin-quote" }).range(doc.line(l).from));
        } else if (name === "FencedCode" || name === "CodeBlock") {
          const last = doc.lineAt(node.to);
          for (let l = line.number; l <= last.number; l++)
            marks.push(Decoration.line({ class: "brin-code-line" }).range(doc.line(l).from));
          if (name === "FencedCode") {
            let code = "";
            if (last.number > line.number + 1) code = doc.sliceString(doc.line(line.number + 1).from, doc.line(last.number - 1).to);
            marks.push(Decoration.widget({ widget: new CopyButton(code), side: 1 }).range(line.to));
          }
          return false;
        } else if (name === "Table") {
          const last = doc.lineAt(node.to);
          for (let l = line.number; l <= last.number; l++) {
            const row = doc.line(l);
            marks.push(Decoration.line({ class: "brin-table-line" }).range(row.from));
            if (l === line.number) {
              marks.push(Decoration.widget({ widget: new TableHandle("", node.from, word("tableOptions", "Table options"), "\u2630"), side: -1 }).range(row.from));
            } else if (l > line.number + 1) {
              marks.push(Decoration.widget({ widget: new TableHandle("row", row.from, word("rowOptions", "Click for row options \u00b7 drag to move"), "\u22ee"), side: -1 }).range(row.from));
            }
          }
          marks.push(Decoration.widget({ widget: new AddRow(node.from), side: 1 }).range(last.to));
        } else if (name === "TableHeader") {
          const cells = node.node.getChildren("TableCell");
          for (const cell of cells)
            marks.push(Decoration.widget({ widget: new TableHandle("column", cell.from, word("columnOptions", "Click for column options \u00b7 drag to move"), "\u22ef"), side: -1 }).range(cell.from));
        } else if (name === "TaskMarker") {
          const checked = /x/i.test(doc.sliceString(node.from, node.to));
          marks.push(Decoration.replace({ widget: new TaskBox(checked, node.from) }).range(node.from, node.to));
        } else if (name === "ListMark") {
          marks.push(Decoration.widget({ widget: new Grip(), side: -1 }).range(node.from));
        }
      },
    });
  }
  return Decoration.set(marks, true);
}

const styledPlugin = ViewPlugin.fromClass(
  class {
    constructor(view) { this.decorations = styledDecorations(view); }
    update(update) {
      if (update.docChanged || update.viewportChanged || syntaxTree(update.startState) !== syntaxTree(update.state))
        this.decorations = styledDecorations(update.view);
    }
  },
  { decorations: (p) => p.decorations },
);

const styledExtensions = [syntaxHighlighting(highlight), styledPlugin];
const plainExtensions = [EditorView.editorAttributes.of({ class: "brin-plain" })];
const styleSlot = new Compartment();
// The host's light or dark look; the page cannot see it through prefers-color-scheme.
const lookSlot = new Compartment();
let dark = false;

// ---- tasks, links, positions ----

function toggleTaskAt(view, pos) {
  const line = view.state.doc.lineAt(pos);
  const m = /^(\s*(?:[-*+]|\d+[.)])\s+)\[([ xX])\]/.exec(line.text);
  if (!m) return false;
  const at = line.from + m[1].length + 1;
  const checked = m[2] === " ";
  view.dispatch({ changes: { from: at, to: at + 1, insert: checked ? "x" : " " }, userEvent: "input.task" });
  post({ type: "toggled", doc: docID, lineFrom: line.from, checked });
  return true;
}

function urlAt(state, pos) {
  let url = null;
  let node = syntaxTree(state).resolveInner(pos, 1);
  for (; node; node = node.parent) {
    if (node.name === "URL") { url = state.sliceDoc(node.from, node.to); break; }
    if (node.name === "Link" || node.name === "Autolink") {
      const u = node.getChild("URL");
      if (u) url = state.sliceDoc(u.from, u.to);
      break;
    }
  }
  if (url && url.startsWith("<") && url.endsWith(">")) url = url.slice(1, -1);
  return url;
}

function clamp(n) {
  const length = view.state.doc.length;
  return Math.max(0, Math.min(length, Math.trunc(Number(n) || 0)));
}

function plainCopy(text) {
  return text
    .replace(/^#{1,6}\s+/gm, "")
    .replace(/\*\*(.+?)\*\*/g, "$1")
    .replace(/~~(.+?)~~/g, "$1")
    .replace(/`([^`]+)`/g, "$1")
    .replace(/\[([^\]]*)\]\([^)]*\)/g, "$1");
}

// ---- dragging list items, table rows and table columns ----

const listItem = /^(\s*)(?:[-*+]|\d+[.)])\s/;
let drag = null;
let dragEndedAt = null;

function indentOf(text) { return /^\s*/.exec(text)[0].length; }

// The lines of the list item at a line: the line and the more indented lines under it.
function itemBlock(doc, line) {
  const indent = indentOf(line.text);
  let last = line;
  while (last.number < doc.lines) {
    const next = doc.line(last.number + 1);
    if (!next.text.trim() || indentOf(next.text) <= indent) break;
    last = next;
  }
  return { from: line.from, to: last.to, first: line.number, last: last.number };
}

// The changes that move the lines [from, to] to `at` (a line start, or the end of the document),
// and where the moved lines start afterwards.
function lineMove(doc, from, to, at) {
  const text = doc.sliceString(from, to);
  const removal = to < doc.length ? { from, to: to + 1 } : { from: Math.max(0, from - 1), to };
  const lineStart = at < doc.length || doc.sliceString(at - 1, at) === "\n";
  const insertion = { from: at, insert: lineStart ? text + "\n" : "\n" + text };
  const start = at > to ? at - (removal.to - removal.from) + (lineStart ? 0 : 1) : at;
  return { changes: [removal, insertion], text, start };
}

// Table cells of one line: what comes before the first pipe, the cells, and whether a pipe ends it.
function cellsOf(text) {
  const cells = [];
  let cell = "";
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === "\\" && i + 1 < text.length) { cell += c + text[i + 1]; i++; continue; }
    if (c === "|") { cells.push(cell); cell = ""; continue; }
    cell += c;
  }
  cells.push(cell);
  const lead = text.trimStart().startsWith("|");
  const trail = text.trimEnd().endsWith("|") && !text.trimEnd().endsWith("\\|");
  const before = lead ? cells.shift() : "";
  const after = trail ? cells.pop() : "";
  return { before, cells, after, lead, trail };
}

function joinCells(row) {
  return (row.lead ? row.before + "|" : "") + row.cells.join("|") + (row.trail ? "|" + row.after : "");
}

function tableAt(state, pos) {
  for (let node = syntaxTree(state).resolveInner(pos, 1); node; node = node.parent)
    if (node.name === "Table") return node;
  return null;
}

function columnAt(doc, line, pos) {
  // The text before the position, with the cell it stands in begun, so no pipe counts as the last.
  const row = cellsOf(doc.sliceString(line.from, pos) + "x");
  return Math.max(0, row.cells.length - 1);
}

function beginDrag(view, kind, pos, event, handle) {
  drag = { view, kind, pos, x: event.clientX, y: event.clientY, moving: false, handle, doc: docID };
  window.addEventListener("mousemove", dragMove, true);
  window.addEventListener("mouseup", dragEnd, true);
  window.addEventListener("keydown", dragKey, true);
}

function stopDrag() {
  window.removeEventListener("mousemove", dragMove, true);
  window.removeEventListener("mouseup", dragEnd, true);
  window.removeEventListener("keydown", dragKey, true);
  if (drag && drag.marker) drag.marker.remove();
  drag = null;
}

function dragKey(event) {
  if (event.key !== "Escape" || !drag) return;
  event.preventDefault();
  event.stopPropagation();
  stopDrag();
}

// Where a drop at the pointer would land: a line start (rows and items) or a column index.
function dropTarget(event) {
  const { view, kind, pos } = drag;
  const doc = view.state.doc;
  const content = view.contentDOM.getBoundingClientRect();
  const x = kind === "column" ? event.clientX : content.left + content.width / 2;
  const at = view.posAtCoords({ x, y: event.clientY }, false);
  const line = doc.lineAt(at);
  const block = view.lineBlockAt(at);
  const below = event.clientY > view.documentTop + block.top + block.height / 2;
  if (kind === "item") {
    const source = itemBlock(doc, doc.lineAt(pos));
    if (!listItem.test(line.text) || (line.number >= source.first && line.number <= source.last)) return null;
    const target = itemBlock(doc, line);
    if (!below) return { at: target.from, y: block.top };
    const end = target.last < doc.lines ? doc.line(target.last + 1).from : doc.length;
    return { at: end, y: view.lineBlockAt(target.to).bottom };
  }
  const table = tableAt(view.state, pos);
  if (!table || at < table.from || at > table.to) return null;
  const first = doc.lineAt(table.from).number;
  if (kind === "row") {
    if (line.number < first + 2) return { at: doc.line(first + 2).from, y: view.lineBlockAt(doc.line(first + 2).from).top, source: doc.lineAt(pos) };
    if (!below) return { at: line.from, y: block.top, source: doc.lineAt(pos) };
    const end = line.number < doc.lines ? doc.line(line.number + 1).from : doc.length;
    return { at: end, y: block.bottom, source: doc.lineAt(pos) };
  }
  const header = doc.line(first);
  const box = view.coordsAtPos(header.to, -1);
  const hit = box ? view.posAtCoords({ x: event.clientX, y: (box.top + box.bottom) / 2 }, false) : header.to;
  return { column: columnAt(doc, header, Math.max(header.from, Math.min(header.to, hit))), table };
}

function showMarker(target) {
  const { view } = drag;
  if (!drag.marker) {
    drag.marker = document.createElement("div");
    drag.marker.className = "brin-drop";
    view.dom.appendChild(drag.marker);
  }
  const shown = target && target.y !== undefined;
  drag.marker.style.display = shown ? "block" : "none";
  if (shown) drag.marker.style.top = `${view.documentTop + target.y - view.dom.getBoundingClientRect().top}px`;
}

function dragMove(event) {
  if (!drag) return;
  if (!drag.moving && Math.hypot(event.clientX - drag.x, event.clientY - drag.y) < 4) return;
  drag.moving = true;
  event.preventDefault();
  showMarker(dropTarget(event));
}

function dragEnd(event) {
  if (!drag) return;
  const current = drag;
  if (!current.moving || current.doc !== docID) { stopDrag(); return; }
  event.preventDefault();
  if (current.handle) {
    dragEndedAt = current.handle;
    setTimeout(() => { dragEndedAt = null; }, 0); // only the click that ends this drag
  }
  const target = dropTarget(event);
  stopDrag();
  if (target) drop(current, target);
}

function drop(current, target) {
  const { view, kind, pos } = current;
  const doc = view.state.doc;
  if (kind === "column") {
    const table = target.table;
    const header = doc.lineAt(table.from);
    const source = columnAt(doc, header, pos);
    if (source === target.column) return;
    const lines = [];
    for (let n = header.number; n <= doc.lineAt(table.to).number; n++) {
      const line = doc.line(n);
      const row = cellsOf(line.text);
      if (source >= row.cells.length) { lines.push(line.text); continue; }
      while (row.cells.length <= target.column) row.cells.push(" ");
      const [cell] = row.cells.splice(source, 1);
      row.cells.splice(target.column, 0, cell);
      lines.push(joinCells(row));
    }
    const from = header.from;
    const to = doc.lineAt(table.to).to;
    const insert = lines.join("\n");
    if (insert !== doc.sliceString(from, to)) view.dispatch({ changes: { from, to, insert }, userEvent: "move.drop" });
    return;
  }
  const range = kind === "item" ? itemBlock(doc, doc.lineAt(pos)) : { from: target.source.from, to: target.source.to };
  if (target.at >= range.from && target.at <= range.to + 1) return;
  const { changes, text, start } = lineMove(doc, range.from, range.to, target.at);
  const moved = text ? Decoration.set([Decoration.mark({ class: "brin-moved" }).range(start, start + text.length)]) : Decoration.none;
  view.dispatch({ changes, selection: { anchor: start }, effects: setMoved.of(moved), userEvent: "move.drop", scrollIntoView: true });
}

// ---- the view ----

const reporter = EditorView.updateListener.of((update) => {
  if (update.docChanged) {
    version += 1;
    const changes = [];
    update.changes.iterChanges((fromA, toA, fromB, toB, inserted) => changes.push([fromA, toA, inserted.toString()]));
    const sel = update.state.selection.main;
    post({
      type: "changed", doc: docID, version, changes, length: update.state.doc.length,
      canUndo: undoDepth(update.state) > 0, canRedo: redoDepth(update.state) > 0,
      selection: [sel.anchor, sel.head], keys: keysSeen,
    });
  } else if (update.selectionSet) {
    const sel = update.state.selection.main;
    post({ type: "selection", doc: docID, selection: [sel.anchor, sel.head], keys: keysSeen });
  }
  if (update.focusChanged) post({ type: "focus", focused: update.view.hasFocus });
});

// The host draws the caret over the page, where its blinking redraws the caret alone; every blink
// of one drawn here would be a whole frame of the engine. The page tells the host where it is.
const caretMeasure = {};
let toldCaret = "";
function tellCaret(v) {
  v.requestMeasure({
    key: caretMeasure,
    read: (view) => {
      const head = view.state.selection.main.head;
      const at = view.coordsAtPos(head, view.state.selection.main.assoc || 1) || view.coordsAtPos(head, -1);
      const box = view.scrollDOM.getBoundingClientRect();
      if (!at || at.bottom <= box.top || at.top >= box.bottom) return null;
      return { x: at.left, y: at.top, h: at.bottom - at.top };
    },
    write: (caret) => {
      const told = JSON.stringify(caret);
      if (told === toldCaret) return;
      toldCaret = told;
      post({ type: "caret", caret });
    },
  });
}
const caretReporter = ViewPlugin.fromClass(class {
  constructor(view) {
    this.scrolled = () => tellCaret(view);
    view.scrollDOM.addEventListener("scroll", this.scrolled);
    tellCaret(view);
  }
  update(update) {
    if (update.selectionSet || update.docChanged || update.geometryChanged || update.viewportChanged ||
        update.focusChanged) tellCaret(update.view);
  }
  destroy() { toldCaret = ""; }
});

const events = EditorView.domEventHandlers({
  compositionstart: () => { post({ type: "composing", on: true }); },
  compositionend: () => { post({ type: "composing", on: false }); },
  contextmenu: (event, v) => {
    const pos = v.posAtCoords({ x: event.clientX, y: event.clientY });
    const message = { type: "context", doc: docID };
    if (pos !== null) {
      message.pos = pos;
      const url = urlAt(v.state, pos);
      if (url) message.url = url;
    }
    post(message);
    return false;
  },
  click: (event, v) => {
    if (!(event.ctrlKey || event.metaKey)) return false;
    const pos = v.posAtCoords({ x: event.clientX, y: event.clientY });
    const url = pos === null ? null : urlAt(v.state, pos);
    if (!url) return false;
    post({ type: "openURL", url }); // the host decides; the page opens nothing itself
    event.preventDefault();
    return true;
  },
  copy: (event, v) => {
    if (copyMarkdown) return false;
    const parts = v.state.selection.ranges.filter((r) => !r.empty).map((r) => v.state.sliceDoc(r.from, r.to));
    if (!parts.length || !event.clipboardData) return false;
    event.clipboardData.setData("text/plain", plainCopy(parts.join("\n")));
    event.preventDefault();
    return true;
  },
});

const largeText = 300000;

function newState(text, selection) {
  return EditorState.create({
    doc: text,
    selection,
    extensions: [
      history(),
      drawSelection(),
      EditorView.lineWrapping,
      // A long paragraph is parsed again whole after every key: in a note this long (shown plain by
      // the host) that took seconds a key.
      text.length > largeText ? [] : markdown({ base: markdownLanguage }),
      search({ top: true }),
      keymap.of([...searchKeymap, ...historyKeymap, ...defaultKeymap]),
      EditorState.phrases.of(phrases),
      EditorView.contentAttributes.of({ "aria-label": word("note", "Note"), lang: word("language", "en") }),
      styleSlot.of(styledMode ? styledExtensions : plainExtensions),
      lookSlot.of(EditorView.darkTheme.of(dark)),
      foundField,
      movedField,
      reporter,
      caretReporter,
      events,
    ],
  });
}

const view = new EditorView({ state: newState("", undefined), parent: document.getElementById("editor") });

function selectionOf(options, length) {
  const s = Array.isArray(options && options.selection) ? options.selection : [0, 0];
  const anchor = Math.max(0, Math.min(length, Math.trunc(Number(s[0]) || 0)));
  const head = Math.max(0, Math.min(length, Math.trunc(Number(s[1]) || 0)));
  return { anchor, head };
}

const isInt = (n) => typeof n === "number" && Number.isInteger(n);

window.brin = {
  load(text, options) {
    options = options || {};
    if (typeof text !== "string" || !isInt(options.doc)) return docID;
    const expect = options.expect;
    if (expect && (expect.doc !== docID || expect.version !== version)) return docID;
    styledMode = options.styled !== false;
    docID = options.doc;
    version = 0;
    view.setState(newState(text, selectionOf(options, text.length)));
    view.contentDOM.classList.toggle("brin-keyboard", keyboard);
    view.dom.classList.toggle("brin-keyboard", keyboard);
    return docID;
  },
  apply(edit) {
    if (!edit || edit.doc !== docID || edit.version !== version) return false;
    const length = view.state.doc.length;
    const { from, to, insert, anchor, head } = edit;
    if (!isInt(from) || !isInt(to) || from < 0 || from > to || to > length || typeof insert !== "string") return false;
    const after = length - (to - from) + insert.length;
    if (!isInt(anchor) || !isInt(head) || anchor < 0 || head < 0 || anchor > after || head > after) return false;
    const effects = [];
    if (Array.isArray(edit.moved) && edit.glide === true) {
      const [a, b] = edit.moved;
      if (isInt(a) && isInt(b) && 0 <= a && a < b && b <= after)
        effects.push(setMoved.of(Decoration.set([Decoration.mark({ class: "brin-moved" }).range(a, b)])));
    }
    view.dispatch({
      changes: { from, to, insert }, selection: { anchor, head }, effects,
      scrollIntoView: edit.scroll !== false, userEvent: "input.host",
    });
    return true;
  },
  toggleTaskAtCaret() { return toggleTaskAt(view, view.state.selection.main.head); },
  snapshot() {
    const sel = view.state.selection.main;
    return { doc: docID, text: view.state.doc.toString(), version, selection: [sel.anchor, sel.head], keys: keysSeen };
  },
  highlight(ranges) {
    const marks = [];
    const length = view.state.doc.length;
    for (const r of Array.isArray(ranges) ? ranges : []) {
      if (!Array.isArray(r)) continue;
      const a = Math.max(0, Math.min(length, Math.trunc(Number(r[0]) || 0)));
      const b = Math.max(0, Math.min(length, Math.trunc(Number(r[1]) || 0)));
      if (a < b) marks.push(Decoration.mark({ class: "brin-found" }).range(a, b));
    }
    view.dispatch({ effects: setFound.of(Decoration.set(marks, true)) });
  },
  find(action) {
    if (action === "next") findNext(view);
    else if (action === "previous") findPrevious(view);
    else openSearchPanel(view);
  },
  selectAll() { selectAll(view); },
  undo() { undo(view); },
  redo() { redo(view); },
  escape() {
    if (searchPanelOpen(view.state)) { closeSearchPanel(view); view.focus(); return true; }
    return false;
  },
  setKeyboard(on) {
    keyboard = on === true;
    view.dom.classList.toggle("brin-keyboard", keyboard);
  },
  focus() { view.focus(); },
  setAccent(color) {
    if (typeof color === "string" && /^#[0-9a-f]{6}$/.test(color)) document.documentElement.style.setProperty("--accent", color);
  },
  setDark(on) {
    dark = on === true;
    document.documentElement.dataset.look = dark ? "dark" : "light";
    view.dispatch({ effects: lookSlot.reconfigure(EditorView.darkTheme.of(dark)) });
  },
  setCopyMarkdown(on) { copyMarkdown = on === true; },
  setStyled(styled) {
    styledMode = styled !== false;
    view.dispatch({ effects: styleSlot.reconfigure(styledMode ? styledExtensions : plainExtensions) });
  },
  pointer(x, y) {
    if (x === null || y === null) return null;
    const el = document.elementFromPoint(Number(x), Number(y));
    if (!el) return "";
    if (drag && drag.moving) return "grabbing";
    if (el.closest(".brin-task, .brin-copy, .brin-handle, .brin-addrow, .brin-link")) return "hand";
    if (el.closest(".brin-grip")) return "grab";
    if (el.closest(".cm-content")) return "text";
    return "arrow";
  },
  rect(from, to) {
    const a = view.coordsAtPos(clamp(from), 1) || { left: 0, top: 0, bottom: 0 };
    const b = view.coordsAtPos(clamp(to), -1) || a;
    const left = Math.min(a.left, b.left);
    const top = Math.min(a.top, b.top);
    return { x: left, y: top, width: Math.max(a.left, b.right ?? b.left) - left, height: Math.max(a.bottom, b.bottom) - top };
  },
  measure() { view.requestMeasure(); },
};

post({ type: "ready" });
