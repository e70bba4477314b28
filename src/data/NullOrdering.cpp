/*
 * Rewrites SQL text so that ORDER BY terms say where their nulls go. The statement is cut into
 * tokens that carry their offsets in the original text, then walked once with a parenthesis depth
 * and a stack of open ORDER BY lists, so subqueries and window clauses are handled inside an outer
 * list. Finished terms leave an insertion point, and the insertions are applied to a copy at the
 * end, because the offsets refer to the untouched text.
 */
#include "NullOrdering.h"

#include <QList>
#include <algorithm>
#include <QStringList>

namespace NullOrdering {

namespace {

struct Token
{
    int start;
    int end;
    QString word; // upper case; empty for punctuation
    QChar punct;
};

// Returns the index after the closing quote, or the text's size when there is none. A doubled
// quote, as in 'it''s', reads as two adjacent quoted tokens, which end at the same place.
int skipQuoted(const QString &s, int i)
{
    const QChar quote = s.at(i);
    for (++i; i < s.size(); ++i) {
        if (s.at(i) == quote)
            return i + 1;
    }
    return i;
}

int skipComment(const QString &s, int i)
{
    if (s.at(i) == QLatin1Char('-')) {
        const int eol = int(s.indexOf(QLatin1Char('\n'), i));
        return eol < 0 ? int(s.size()) : eol;
    }
    const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
    return close < 0 ? int(s.size()) : close + 2;
}

bool isWordChar(QChar c)
{
    // The dot keeps a qualified name in one token, so t.desc becomes T.DESC and is not mistaken
    // for the direction DESC.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('.');
}

QList<Token> tokens(const QString &s)
{
    QList<Token> out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        const QStringView rest = QStringView(s).mid(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = skipQuoted(s, i);
            // The word is a lone quote mark, not empty, so a quoted name counts as a word of the
            // term but matches no keyword: ORDER BY "desc" is ascending.
            out.append({i, end, QStringLiteral("'"), QChar()});
            i = end;
        } else if (rest.startsWith(QLatin1String("--")) || rest.startsWith(QLatin1String("/*"))) {
            i = skipComment(s, i);
        } else if (isWordChar(c)) {
            int end = i;
            while (end < s.size() && isWordChar(s.at(end)))
                ++end;
            out.append({i, end, s.mid(i, end - i).toUpper(), QChar()});
            i = end;
        } else {
            if (!c.isSpace())
                out.append({i, i + 1, QString(), c});
            ++i;
        }
    }
    return out;
}

// One ORDER BY list being read: its nesting depth and the term read so far.
struct OrderList
{
    int depth;
    int termEnd = -1;
    QString lastWord;
    QString wordBefore;
};

bool endsTheList(const Token &t)
{
    static const QStringList words{QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("FETCH"), QStringLiteral("FOR"),
                                   QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
                                   QStringLiteral("ROWS"), QStringLiteral("RANGE"), QStringLiteral("GROUPS")};
    return t.punct == QLatin1Char(';') || words.contains(t.word);
}

struct Insertion
{
    int at;
    QString text;
};

void finishTerm(OrderList &list, QList<Insertion> &out)
{
    // A term with no tokens gets nothing, and one that already ends in NULLS FIRST or NULLS LAST
    // is kept.
    if (list.termEnd >= 0 && !(list.wordBefore == QLatin1String("NULLS")
                               && (list.lastWord == QLatin1String("FIRST") || list.lastWord == QLatin1String("LAST"))))
        out.append({list.termEnd, list.lastWord == QLatin1String("DESC") ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST")});
    list = OrderList{list.depth};
}

} // namespace

QString asPostgres(const QString &sql)
{
    if (!sql.contains(QLatin1String("order"), Qt::CaseInsensitive))
        return sql;
    const QList<Token> all = tokens(sql);
    QList<OrderList> open;
    QList<Insertion> insertions;
    int depth = 0;
    for (int i = 0; i < all.size(); ++i) {
        const Token &t = all.at(i);
        if (t.punct == QLatin1Char(')'))
            --depth;
        // A closing parenthesis has already lowered the depth, so 1 is added back to compare with
        // the depth inside it. Commas in a function call are deeper than the list and do not split
        // a term.
        if (!open.isEmpty() && open.last().depth == depth + (t.punct == QLatin1Char(')') ? 1 : 0)
            && (t.punct == QLatin1Char(')') || t.punct == QLatin1Char(',') || endsTheList(t))) {
            finishTerm(open.last(), insertions);
            if (t.punct != QLatin1Char(','))
                open.removeLast();
        } else if (t.word == QLatin1String("BY") && i > 0 && all.at(i - 1).word == QLatin1String("ORDER")) {
            open.append(OrderList{depth});
        } else if (!open.isEmpty()) {
            OrderList &list = open.last();
            list.termEnd = t.end;
            if (depth == list.depth && !t.word.isEmpty()) {
                list.wordBefore = list.lastWord;
                list.lastWord = t.word;
            }
        }
        if (t.punct == QLatin1Char('('))
            ++depth;
        // When the parenthesis closed an inner list, the branch above did not extend the outer
        // term, so its end is moved past the parenthesis here.
        if (t.punct == QLatin1Char(')') && !open.isEmpty() && open.last().depth <= depth)
            open.last().termEnd = t.end;
    }
    while (!open.isEmpty()) {
        finishTerm(open.last(), insertions);
        open.removeLast();
    }
    // Inserting from the back keeps earlier offsets valid. In "ORDER BY a, b DESC" the insertions
    // are at 10 and 18, and 18 goes first.
    std::sort(insertions.begin(), insertions.end(), [](const Insertion &a, const Insertion &b) { return a.at < b.at; });
    QString out = sql;
    for (int i = int(insertions.size()) - 1; i >= 0; --i)
        out.insert(insertions.at(i).at, insertions.at(i).text);
    return out;
}

} // namespace NullOrdering
