/*
 * Turns a whole text block red when a keyword from a fixed list matches anywhere in it.
 */
#include "tools/keywordhighlighter.h"

#include <QRegularExpression>

KeywordHighlighter::KeywordHighlighter(QTextDocument* parent)
    : QSyntaxHighlighter(parent)
{
}

void KeywordHighlighter::highlightBlock(const QString& text)
{
    static const QStringList keywords { QStringLiteral("warning") };
    for (const QString& keyword : keywords) {
        // The word boundaries let "WARNING:" match but not "warnings", where a letter follows the
        // keyword.
        const QRegularExpression expression(
            QStringLiteral("\\b%1\\b").arg(keyword), QRegularExpression::CaseInsensitiveOption);
        if (expression.match(text).hasMatch()) {
            QTextCharFormat format;
            format.setForeground(QBrush(Qt::red));
            setFormat(0, text.length(), format);
        }
    }
}
