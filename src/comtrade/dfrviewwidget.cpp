#include "comtrade/dfrviewwidget.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

DFRViewWidget::DFRViewWidget(QWidget* parent)
    : DevicePage(parent)
{
    m_uploadTimer.setSingleShot(true);
    connect(&m_uploadTimer, &QTimer::timeout, this, &DFRViewWidget::onUploadTimedOut);

    auto* layout = new QVBoxLayout(this);
    auto* upload = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"), this);
    upload->setObjectName(QStringLiteral("uploadButton"));
    connect(upload, &QPushButton::clicked, this, &DFRViewWidget::onUpload);
    layout->addWidget(upload, 0, Qt::AlignLeft);
    layout->addStretch();
}
