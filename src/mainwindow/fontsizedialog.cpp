/*
 * Builds a small form with a spin box, a sample label and an Ok/Cancel row, and puts each size
 * picked on the sample at once. Nothing is applied or stored here.
 */
#include "mainwindow/fontsizedialog.h"

#include "widgets/dialogbuttons.h"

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
    // The range must come before the value, which QSpinBox clamps into it: a font size of 24
    // starts at 20, and the -1 that QFont::pointSize() gives for a font sized in pixels starts at
    // 8.
    m_spinBox->setRange(8, 20);
    m_spinBox->setValue(fontSize);

    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(new QLabel(tr("Select font size:"), this));
    firstRow->addWidget(m_spinBox);

    m_sampleLabel->setObjectName(QStringLiteral("sampleLabel"));
    m_sampleLabel->setText(tr("AaBbCc123456"));
    m_sampleLabel->setAlignment(Qt::AlignCenter);
    m_sampleLabel->setMinimumHeight(50);
    // The spin box is connected only at the end of the constructor, so the first size has to be
    // put on the sample by hand.
    updatePreviewFont(m_spinBox->value());

    const DialogButtons buttons = makeDialogButtons(this, tr("Ok"), tr("Cancel"));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(firstRow);
    layout->addWidget(new QLabel(tr("Preview:"), this));
    layout->addWidget(m_sampleLabel);
    layout->addLayout(buttons.row);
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
