/*
 * Renders widgets to PNG files in a screenshots folder under the build directory, once per
 * language row of a data-driven test. useLanguage() sets the style sheet and translators, and
 * should run before the widget is built so that its texts are looked up in that language. shoot()
 * then shows, sizes and grabs the widget and returns the file's path, or an empty string on
 * failure.
 */
#include "support/screenshots.h"

#include "appgui/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

Screenshots::Screenshots()
{
    QString build = qEnvironmentVariable("TORV_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    m_outDir = QDir(build).absoluteFilePath("screenshots");
    QDir().mkpath(m_outDir);
}

Screenshots::~Screenshots()
{
    removeTranslators();
}

void Screenshots::addLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "English";
    QTest::newRow("zh") << "Chinese";
    QTest::newRow("ru") << "Russian";
}

bool Screenshots::useLanguage(const QString& language)
{
    // The previous language goes first, so a text the new one lacks falls back to the source and
    // not to the old translation.
    removeTranslators();
    bool styled = true;
    if (QFile::exists(QString::fromLatin1(Startup::kStyleSheet)))
        styled = Startup::applyStyleSheet(*qApp);
    const Startup::TranslationPair files = Startup::translationFiles(language);
    if (QFile::exists(files.application) || QFile::exists(files.qt))
        Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, language);
    else
        qInfo() << "No translations in the bundle; rendering the source texts for" << language;
    return styled;
}

QString Screenshots::shoot(QWidget* widget, const QString& name, const QSize& size)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        return QString();
    // Without a given size the widget grows to its hint but does not shrink: 400x200 with a hint
    // of 300x250 becomes 400x250.
    widget->resize(size.isValid() ? size : widget->size().expandedTo(widget->sizeHint()));
    QCoreApplication::processEvents();
    const QPixmap pixmap = widget->grab();
    // The row's tag ends the file name, so "main" in the "ru" row becomes main_ru.png and the
    // languages do not overwrite each other.
    const QString file
        = QStringLiteral("%1/%2_%3.png").arg(m_outDir, name, QString::fromLatin1(QTest::currentDataTag()));
    if (pixmap.isNull() || !pixmap.save(file, "PNG"))
        return QString();
    widget->hide();
    return QFileInfo(file).size() > 0 ? file : QString();
}

void Screenshots::removeTranslators()
{
    QCoreApplication::removeTranslator(&m_appTranslator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
}
