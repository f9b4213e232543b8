/*
 * Colours source code by a single left-to-right scan, without parsing its grammar. The language
 * name first selects a keyword set and a few flags for comment styles and markup. At each position
 * the branches are tried in order, comments before tags, strings, numbers and words; a match may
 * add a span and moves the index past what it took. Spans therefore come out sorted and never
 * overlap, and plain text between them gets none.
 */
#include "core/Markdown/CodeHighlighter.h"

#include "core/Markdown/TextUnits.h"

namespace brindlet {

using namespace textunits;

namespace {

QSet<QString> words(const QString& literal) {
    const QStringList list = literal.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

bool isOneOf(const QString& language, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names)
        if (language == QStringView(name))
            return true;
    return false;
}

bool isWordUnit(char16_t c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

} // namespace

// The lambda runs once, on the first call, and that initialisation is thread-safe. Keys are
// lower-case, as highlights() lowers the name before looking it up.
const QHash<QString, QSet<QString>>& CodeHighlighter::keywords() {
    static const QHash<QString, QSet<QString>> table = [] {
        const QSet<QString> swift = words(QStringLiteral(
            "let var func if else guard return for in while repeat switch case default break continue struct "
            "class enum protocol extension import init self Self true false nil throw throws try catch do "
            "async "
            "await actor where some any private fileprivate internal public open static final override "
            "mutating "
            "nonisolated defer"));
        const QSet<QString> js =
            words(QStringLiteral("const let var function return if else for of in while do switch case "
                                 "default break continue class "
                                 "extends new this true false null undefined import from export async await "
                                 "try catch finally throw "
                                 "typeof instanceof yield interface type implements enum"));
        const QSet<QString> python = words(QStringLiteral(
            "def return if elif else for in while break continue class import from as with try except "
            "finally "
            "raise pass lambda yield True False None and or not is async await global nonlocal assert del"));
        const QSet<QString> go =
            words(QStringLiteral("func return if else for range switch case default break continue go defer "
                                 "select chan map struct "
                                 "interface type package import var const true false nil"));
        const QSet<QString> rust =
            words(QStringLiteral("fn let mut return if else for in while loop match break continue struct "
                                 "enum impl trait pub use mod "
                                 "crate self Self true false as where async await move ref dyn"));
        const QSet<QString> shell = words(QStringLiteral(
            "if then else elif fi for in do done while case esac function return export local echo exit"));
        const QSet<QString> sql = words(
            QStringLiteral("select from where and or not insert into values update set delete create table "
                           "drop alter join left "
                           "right inner outer on group by order having limit as distinct null is in like"));
        const QSet<QString> c =
            words(QStringLiteral("int char float double void return if else for while do switch case default "
                                 "break continue struct "
                                 "typedef const static unsigned signed long short sizeof include define "
                                 "class public private protected "
                                 "virtual namespace using new delete true false nullptr template"));

        QHash<QString, QSet<QString>> t;
        t.insert(QStringLiteral("swift"), swift);
        for (const char* name : {"js", "javascript", "ts", "typescript", "jsx", "tsx"})
            t.insert(QString::fromLatin1(name), js);
        for (const char* name : {"python", "py"})
            t.insert(QString::fromLatin1(name), python);
        t.insert(QStringLiteral("go"), go);
        for (const char* name : {"rust", "rs"})
            t.insert(QString::fromLatin1(name), rust);
        for (const char* name : {"sh", "bash", "zsh", "shell"})
            t.insert(QString::fromLatin1(name), shell);
        t.insert(QStringLiteral("sql"), sql);
        for (const char* name : {"c", "cpp", "c++", "objc"})
            t.insert(QString::fromLatin1(name), c);
        // A union of two sets replaces a list of its own: int comes from the C words, extends and
        // implements from the JavaScript ones.
        t.insert(QStringLiteral("java"), c + js);
        t.insert(QStringLiteral("kotlin"), c + words(QStringLiteral("fun val var")));
        t.insert(QStringLiteral("php"), js + words(QStringLiteral("echo")));
        t.insert(QStringLiteral("ruby"), python + words(QStringLiteral("end module require")));
        return t;
    }();
    return table;
}

QList<CodeHighlighter::Highlight> CodeHighlighter::highlights(QStringView code, QStringView languageText) {
    const QList<QStringView> languageWords = languageText.split(u' ', Qt::SkipEmptyParts);
    // Only the first word counts and case does not: "Python title" gives "python", and empty text
    // gives an empty name.
    const QString language = languageWords.isEmpty() ? QString() : languageWords.first().toString().toLower();
    // Languages without a list share this empty set, so keywordSet can be a plain reference in
    // both cases.
    static const QSet<QString> none;
    const auto found = keywords().constFind(language);
    const QSet<QString>& keywordSet = found == keywords().constEnd() ? none : *found;
    // Guards the type rule below: in YAML, for example, a capitalised word stays plain because the
    // language has no list.
    const bool hasKeywords = found != keywords().constEnd();
    // The empty name is in the list, so code with no stated language also gets # comments.
    const bool hashComments = isOneOf(language, {u"python", u"py", u"sh", u"bash", u"zsh", u"shell", u"ruby",
                                                 u"yaml", u"yml", u"toml", u""});
    const bool dashComments = isOneOf(language, {u"sql", u"lua"});
    const bool markup = isOneOf(language, {u"html", u"xml", u"svg", u"plist"});
    const bool isSql = language == u"sql";

    const char16_t* u = code.utf16();
    const qsizetype n = code.size();
    QList<Highlight> out;
    const auto add = [&](qsizetype from, qsizetype to, Token token) {
        out.append({{from, to - from}, token});
    };
    const auto lineEnd = [&](qsizetype from) {
        while (from < n && u[from] != u'\n')
            ++from;
        return from;
    };

    qsizetype i = 0;
    // Each branch must move i forward, or the loop would never end.
    while (i < n) {
        const char16_t c = u[i];
        const char16_t next = i + 1 < n ? u[i + 1] : 0;
        if ((c == u'#' && hashComments) || (c == u'-' && next == u'-' && dashComments)) {
            const qsizetype end = lineEnd(i);
            add(i, end, Token::comment);
            i = end;
        } else if (c == u'/' && next == u'*') {
            // Searching from two units on keeps the opening star from also serving as the closing
            // one. A comment that is never closed runs to the end of the code.
            const qsizetype close = code.indexOf(u"*/", i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            add(i, end, Token::comment);
            i = end;
        } else if (c == u'/' && next == u'/') {
            if (markup) {
                // In markup a double slash is ordinary text, as in a web address, so only one
                // slash is passed.
                ++i;
            } else {
                const qsizetype end = lineEnd(i);
                add(i, end, Token::comment);
                i = end;
            }
        } else if (markup && c == u'<') {
            // The first closing bracket ends the tag, even one inside a quoted attribute; quotes
            // within a tag never reach the string branch.
            const qsizetype close = code.indexOf(u'>', i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            add(i, end, Token::tag);
            i = end;
        } else if (markup && c == u'`') {
            // Must come before the string branch, which would take a backtick as an opening quote.
            ++i;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            qsizetype k = i + 1;
            qsizetype end = n;
            while (k < n) {
                if (u[k] == u'\\') {
                    // Passes the escaped unit as well, so an escaped quote does not close the
                    // string. After a final backslash k ends up past n, which only stops the loop.
                    k += 2;
                    continue;
                }
                // An unescaped newline ends a string left open in single or double quotes, so a
                // stray apostrophe does not colour everything after it; backticks may span lines.
                if (u[k] == c || (u[k] == u'\n' && c != u'`')) {
                    end = k + 1;
                    break;
                }
                ++k;
            }
            add(i, std::min(end, n), Token::string);
            i = std::min(end, n);
        } else if (isAsciiDigit(c) && !(i > 0 && isWordUnit(u[i - 1]))) {
            qsizetype end = i + 1;
            // Letters, underscores and dots belong to the number, so 0xFF, 1_000 and 1.5e3 are one
            // span each; 1e-5 breaks at the minus sign.
            while (end < n && (isWordUnit(u[end]) || u[end] == u'.'))
                ++end;
            add(i, end, Token::number);
            i = end;
        } else if (isAsciiLetter(c) || c == u'_' || isAsciiDigit(c)) {
            // A digit here follows a word unit: the rest runs on as a word.
            qsizetype end = i + 1;
            while (end < n && isWordUnit(u[end]))
                ++end;
            const QString word = code.sliced(i, end - i).toString();
            // Keywords go first, so Python's True is not taken for a type. SQL words match in
            // either case, SELECT as well as select; elsewhere the case must fit.
            if (keywordSet.contains(word) || (isSql && keywordSet.contains(word.toLower())))
                add(i, end, Token::keyword);
            else if (hasKeywords && QChar(word.front()).isUpper())
                add(i, end, Token::type);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace brindlet
