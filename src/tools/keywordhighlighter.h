#pragma once

#include <QSyntaxHighlighter>

// Paints every line that holds the word "warning" (any case, as a whole word) red.
class KeywordHighlighter : public QSyntaxHighlighter
{
public:
    explicit KeywordHighlighter(QTextDocument* parent);

protected:
    void highlightBlock(const QString& text) override;
};
