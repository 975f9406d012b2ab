/*
 * Takes pictures of widgets from inside a data-driven test whose rows are the interface languages.
 * addLanguages() makes the rows, useLanguage() gives the application the row's style sheet and
 * translators, and shoot() names the picture after the row's tag. A dialog that sets its texts
 * when it is built must therefore be created after useLanguage().
 */
#pragma once

#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>
#include <QtTest>

// Renders dialogs offscreen in each interface language into <build>/screenshots/<name>_<en|zh|ru>.png,
// for people to look at.
class DialogShots
{
public:
    DialogShots()
    {
        QString build = qEnvironmentVariable("TORV_BINARY_DIR");
        if (build.isEmpty())
            build = QCoreApplication::applicationDirPath() + "/..";
        m_outDir = QDir(build).absoluteFilePath("screenshots");
        QDir().mkpath(m_outDir);
    }

    ~DialogShots() { removeTranslators(); }

    static void addLanguages()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "English";
        QTest::newRow("zh") << "Chinese";
        QTest::newRow("ru") << "Russian";
    }

    // Installs the translators of the current data row's language.
    void useLanguage(const QString& language)
    {
        // Takes off the previous row's language first, so that it does not show through when the
        // new one has no catalogue files.
        removeTranslators();
        if (QFile::exists(QString::fromLatin1(Startup::kStyleSheet)))
            Startup::applyStyleSheet(*qApp);
        const Startup::TranslationPair files = Startup::translationFiles(language);
        if (QFile::exists(files.application) || QFile::exists(files.qt))
            Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, language);
    }

    // Shows the widget at its size, saves its picture and returns the file.
    QString shoot(QWidget* widget, const QString& name)
    {
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget))
            return QString();
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        const QPixmap pixmap = widget->grab();
        const QString file
            = QStringLiteral("%1/%2_%3.png").arg(m_outDir, name, QString::fromLatin1(QTest::currentDataTag()));
        if (pixmap.isNull() || !pixmap.save(file, "PNG"))
            return QString();
        widget->hide();
        // An empty string means failure at any step.
        return QFileInfo(file).size() > 0 ? file : QString();
    }

private:
    void removeTranslators()
    {
        QCoreApplication::removeTranslator(&m_appTranslator);
        QCoreApplication::removeTranslator(&m_qtTranslator);
    }

    QString m_outDir;
    // Qt keeps only pointers to installed translators, so both live here and are removed before
    // they are destroyed.
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
};
