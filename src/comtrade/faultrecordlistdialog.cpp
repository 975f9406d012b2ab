#include "comtrade/faultrecordlistdialog.h"

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FaultRecordListDialog::FaultRecordListDialog(const QStringList& fans, const QStringList& datetimes, QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("DFR"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/analog-data.png")));
    resize(600, 360);

    const int count = qMin(fans.size(), datetimes.size());
    m_table->setRowCount(count);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({ tr("Fault Number"), tr("Fault Time"), tr("Action") });
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->setColumnWidth(2, 130);
    m_table->verticalHeader()->setDefaultSectionSize(36);
    m_table->verticalHeader()->setVisible(true);

    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (datetimes.at(i).trimmed().isEmpty())
            continue;
        m_table->setItem(row, 0, new QTableWidgetItem(fans.at(i)));
        m_table->setItem(row, 1, new QTableWidgetItem(datetimes.at(i)));
        auto* button = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"), m_table);
        button->setStyleSheet(QStringLiteral("margin: 1px 10px;"));
        connect(button, &QPushButton::clicked, this, [this, i] { emit uploadRequested(i); });
        m_table->setCellWidget(row, 2, button);
        ++row;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}
