#include "mainwindow/fontsizedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FontSizeDialog::FontSizeDialog(int fontSize, QWidget* parent)
    : QDialog(parent)
    , m_spinBox(new QSpinBox(this))
    , m_sampleLabel(new QLabel(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Font Size Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/font-size.png")));

    m_spinBox->setObjectName(QStringLiteral("sizeSpinBox"));
    m_spinBox->setRange(8, 20);
    m_spinBox->setValue(fontSize);

    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(new QLabel(tr("Select font size:"), this));
    firstRow->addWidget(m_spinBox);

    m_sampleLabel->setObjectName(QStringLiteral("sampleLabel"));
    m_sampleLabel->setText(tr("AaBbCc123456"));
    m_sampleLabel->setAlignment(Qt::AlignCenter);
    m_sampleLabel->setMinimumHeight(50);
    updatePreviewFont(m_spinBox->value());

    auto* okButton = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), tr("Ok"), this);
    auto* cancelButton = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), tr("Cancel"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton->setMinimumWidth(80);
    cancelButton->setMinimumWidth(80);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(firstRow);
    layout->addWidget(new QLabel(tr("Preview:"), this));
    layout->addWidget(m_sampleLabel);
    layout->addLayout(buttons);
    setMinimumWidth(580);

    connect(m_spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &FontSizeDialog::updatePreviewFont);
}

int FontSizeDialog::fontSize() const
{
    return m_spinBox->value();
}

void FontSizeDialog::updatePreviewFont(int fontSize)
{
    QFont font = m_sampleLabel->font();
    font.setPointSize(fontSize);
    m_sampleLabel->setFont(font);
}
