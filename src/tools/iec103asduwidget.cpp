#include "tools/iec103asduwidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

Iec103AsduWidget::Iec103AsduWidget(QWidget* parent)
    : QWidget(parent)
    , m_input(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_input);
    layout->addStretch(1);
}

QString Iec103AsduWidget::inputText() const
{
    return m_input->text();
}

void Iec103AsduWidget::onDataChanged(const QByteArray& data)
{
    m_input->setText(QString::fromLatin1(data.toHex(' ').toUpper()));
}
