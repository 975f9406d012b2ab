/*
 * Builds the message in steps, body() on top of text(), and show() logs that same message before
 * its modal box opens.
 */
#include "widgets/noanswer.h"

#include "widgets/autoclosedialog.h"

#include <QDebug>
#include <QIcon>

QString NoAnswer::title()
{
    return tr("No answer");
}

QString NoAnswer::text(const QString& step, int seconds)
{
    return tr("No answer to %1 within %2 s.").arg(step).arg(seconds);
}

QString NoAnswer::body(const QString& step, int seconds, const QString& outcome)
{
    // Without an outcome there is no line break, so the box does not end in an empty line.
    return outcome.isEmpty() ? text(step, seconds) : text(step, seconds) + QLatin1Char('\n') + outcome;
}

void NoAnswer::show(QWidget* parent, const QString& step, int seconds, const QString& outcome)
{
    const QString shown = body(step, seconds, outcome);
    qWarning().noquote() << "No answer:" << shown;
    AutoCloseDialog box(title(), shown, QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), parent);
    // Returns only once the box has closed, by the user or by its countdown.
    box.exec();
}
