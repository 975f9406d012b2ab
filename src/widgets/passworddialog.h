#pragma once

#include <QDialog>

class QLineEdit;

// Asks for a code and accepts only the one its caller passes: the operation confirm code
// (AccessCodes::operationCode(), which the dialog shows) or the handle AccessCodes::secondPassword(),
// which is checked against the stored digest. A wrong entry says so and lets the user try again.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    PasswordDialog(QWidget* parent, const QString& code);

public slots:
    void onOkClicked();
    void onCancelClicked();

private:
    QString m_code;
    QLineEdit* m_edit;
};
