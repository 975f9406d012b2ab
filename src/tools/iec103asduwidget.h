#pragma once

#include <QByteArray>
#include <QWidget>

class AsduModel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The ASDU parser: decodes one generic-services ASDU, typed as hex or handed over from a traffic
// log, into a table of its data items and a hex listing.
class Iec103AsduWidget : public QWidget
{
    Q_OBJECT

public:
    explicit Iec103AsduWidget(QWidget* parent = nullptr);

    QString inputText() const;

public slots:
    void onDataChanged(const QByteArray& data);
    void parseData(const QByteArray& data);
    void parseInput();
    QString toHexString(const QByteArray& data);

private:
    void showTextMenu(const QPoint& pos);
    void fitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* inputEdit;
    QPushButton* parseButton;
    QTableView* tableView;
    AsduModel* model;
    QPlainTextEdit* textEdit;
    int columnsWidth = 0;
};
