/*
 * One dialog serves two kinds of code: the constructor picks the wording from the code passed in,
 * and the OK button has AccessCodes check the entry against it. The dialog is accepted only when
 * that check succeeds; a wrong entry leaves it open, and Cancel rejects it.
 */
#include "widgets/passworddialog.h"

#include "app/accesscodes.h"
#include "widgets/autoclosedialog.h"
#include "widgets/dialogbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent, const QString& code)
    : QDialog(parent)
    , m_code(code)
    , m_edit(new QLineEdit(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/password.png")));

    QString labelText;
    QString placeholder;
    // The label spells out the code only in this branch. The handle of the second password is
    // ruled out first, and any other code also gets the plain password wording, which does not
    // show it.
    if (!AccessCodes::isSecondPassword(code) && code == AccessCodes::operationCode()) {
        setWindowTitle(tr("Please enter the operation confirm code"));
        labelText = code == QLatin1String("74") ? tr("The operation confirm code is 74")
                                                : tr("The operation confirm code is %1").arg(code);
        placeholder = tr("Please enter the operation confirm code");
    } else {
        setWindowTitle(tr("Please enter the password"));
        labelText = tr("Password");
        placeholder = tr("Please enter the password");
    }
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* label = new QLabel(labelText, this);
    label->setTextFormat(Qt::PlainText);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setEchoMode(QLineEdit::Password);
    // The whole placeholder in view, however long its translation and large the font: the edit
    // draws it inside its frame, two pixels in from each side.
    const int frame = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    // A placeholder 200 pixels wide with a frame of 1 gives 200 + 2 + 4 + 8 = 214; the last 8 are
    // spare room.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(placeholder) + 2 * frame + 4 + 8);

    const DialogButtons buttons = makeDialogButtons(this, tr("OK"), tr("Cancel"));
    connect(buttons.ok, &QPushButton::clicked, this, &PasswordDialog::onOkClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &PasswordDialog::onCancelClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addLayout(buttons.row);

    // At least 400 wide, and never narrower than the placeholder's edit and the buttons need.
    setMinimumWidth(qMax(400, layout->totalMinimumSize().width()));
}

void PasswordDialog::onOkClicked()
{
    if (AccessCodes::verify(m_code, m_edit->text())) {
        accept();
        return;
    }
    // Modal over this dialog, so the entry is selected again only after the message has closed.
    AutoCloseDialog message(tr("Code Verification"), tr("Incorrect code, please try again!"),
        QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
    message.exec();
    // With the wrong entry selected, typing replaces it.
    m_edit->selectAll();
    m_edit->setFocus();
}

void PasswordDialog::onCancelClicked()
{
    reject();
}
