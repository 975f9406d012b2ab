#include "tools/logwidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

LogWidget::LogWidget(QWidget* parent)
    : QWidget(parent)
    , m_view(new QTextEdit(this))
{
    m_view->setReadOnly(true);
    auto* parse = new QPushButton(tr("Parse"), this);
    connect(parse, &QPushButton::clicked, this, &LogWidget::onParseSelection);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(parse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->addLayout(buttons);
}

void LogWidget::appendMessage(const QByteArray& data, bool isSend, const QSet<int>& highlightPositions)
{
    const QString header = QStringLiteral("[%1](%2)%3:")
                               .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")))
                               .arg(data.size())
                               .arg(isSend ? tr("Sent") : tr("Received"));
    QString bytes;
    for (int i = 0; i < data.size(); ++i) {
        const QString hex = QString::number(static_cast<uchar>(data.at(i)), 16).rightJustified(2, '0').toUpper();
        if (i > 0)
            bytes += ' ';
        bytes += highlightPositions.contains(i) ? QStringLiteral("<b style='color:#e60923'>%1</b>").arg(hex) : hex;
    }
    const QString background = isSend ? QStringLiteral("#eef4ff") : QStringLiteral("#effaf2");
    m_view->append(QStringLiteral("<div style='background-color:%1'>%2<br>%3</div>").arg(background, header, bytes));
}

QString LogWidget::plainText() const
{
    return m_view->toPlainText();
}

void LogWidget::onParseSelection()
{
    const QByteArray bytes = QByteArray::fromHex(m_view->textCursor().selectedText().toLatin1());
    if (!bytes.isEmpty())
        emit newParseRequest(bytes);
}
