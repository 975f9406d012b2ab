#pragma once

#include <QByteArray>
#include <QWidget>

class QLineEdit;

// The ASDU parser: takes bytes as hex text. This is the parser as the main window feeds it; the
// decoding of the fields comes with the tools.
class Iec103AsduWidget : public QWidget
{
    Q_OBJECT

public:
    explicit Iec103AsduWidget(QWidget* parent = nullptr);

    QString inputText() const;

public slots:
    void onDataChanged(const QByteArray& data);

private:
    QLineEdit* m_input;
};
