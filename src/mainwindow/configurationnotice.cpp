#include "mainwindow/configurationnotice.h"

#include "widgets/autoclosedialog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QtDebug>

// The notice is the main window's: its texts keep the window's translation context.

namespace {
QString translated(const char* source)
{
    return QCoreApplication::translate("MainWindow", source);
}
} // namespace

ConfigurationNotice::ConfigurationNotice(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

QString ConfigurationNotice::title()
{
    return translated(QT_TRANSLATE_NOOP("MainWindow", "Configuration incomplete"));
}

QString ConfigurationNotice::text(const QStringList& missingReads)
{
    return translated(QT_TRANSLATE_NOOP("MainWindow",
                          "The device did not answer these reads of its configuration: %1.\n"
                          "Their names, units and factors come from the template workbook, or are missing where it "
                          "has none.\n"
                          "Read the configuration again (Device > Read Configuration) once the device answers."))
        .arg(missingReads.join(translated(QT_TRANSLATE_NOOP("MainWindow", ", "))));
}

void ConfigurationNotice::show(const QStringList& missingReads)
{
    close();
    const QString shown = text(missingReads);
    qWarning().noquote() << "Configuration incomplete:" << shown;
    // No countdown: the notice stays until it is read. It does not block the caller either; the load
    // that ended has nothing more to do.
    m_box = new AutoCloseDialog(title(), shown, QIcon(QStringLiteral(":/icon/warning.png")), 0,
        translated(QT_TRANSLATE_NOOP("MainWindow", "Read Again")), translated(QT_TRANSLATE_NOOP("MainWindow", "Close")),
        m_window);
    m_box->setObjectName(QStringLiteral("configurationNotice"));
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_box, &QDialog::accepted, this, &ConfigurationNotice::readAgain);
    m_box->open();
}

void ConfigurationNotice::close()
{
    if (m_box)
        m_box->reject();
}
