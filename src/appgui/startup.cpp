/*
 * Start-up steps that keep no state of their own: results go to the application object, the
 * settings store or the caller. settleLanguage() and settleFont() read a stored choice, replace
 * one they do not accept and write the outcome back. installTranslators() takes a language name
 * and gets its two files from translationFiles().
 */
#include "appgui/startup.h"

#include "app/settingsmanager.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QTranslator>
#include <QtDebug>

namespace Startup {

bool applyStyleSheet(QApplication& app, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Load qss failed";
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The sheet ends at the first NUL byte, if it has one; anything after that is ignored.
    const int end = bytes.indexOf('\0');
    app.setStyleSheet(QString::fromLatin1(end < 0 ? bytes : bytes.left(end)));
    return true;
}

QString settleLanguage()
{
    const QString stored = SettingsManager::instance()->value(SettingKey::Language).toString();
    // Only the first word counts: "English (US)" gives "English".
    QString language = stored.section(' ', 0, 0);

    static const QStringList accepted = { "Chinese", "English", "Russian" };
    if (!accepted.contains(language, Qt::CaseInsensitive)) {
        qWarning() << "Unsupported language.";
        language = QStringLiteral("Chinese");
        qDebug() << "Language now changed to" << language;
    }
    SettingsManager::instance()->setValue(SettingKey::Language, language);
    return language;
}

TranslationPair translationFiles(const QString& language)
{
    if (language == QLatin1String("English"))
        return { ":/translations/app_en.qm", ":/translations/qt_en.qm" };
    if (language == QLatin1String("Russian"))
        return { ":/translations/app_ru.qm", ":/translations/qt_ru.qm" };
    return { ":/translations/app_zh.qm", ":/translations/qt_zh.qm" };
}

void installTranslators(
    QApplication& app, QTranslator& appTranslator, QTranslator& qtTranslator, const QString& language)
{
    const TranslationPair files = translationFiles(language);
    if (appTranslator.load(files.application))
        app.installTranslator(&appTranslator);
    // Qt searches the translator installed last first. It does not take ownership, so the caller
    // must keep both objects alive while the application uses them.
    if (qtTranslator.load(files.qt))
        app.installTranslator(&qtTranslator);
}

QFont settleFont()
{
    static const QStringList families = { "Microsoft YaHei UI", "SimSun", "Arial", "Tahoma", "Courier New" };
    SettingsManager* store = SettingsManager::instance();

    QString family = store->value(SettingKey::Font).toString();
    if (!families.contains(family, Qt::CaseSensitive)) {
        qWarning() << "No such font family:" << family;
        qInfo() << "Using default font family instead.";
        family = QString::fromLatin1(kDefaultFont);
    }
    // A value that is not a number reads as 0, which the minimum below turns into 8.
    int size = store->value(SettingKey::FontSize).toInt();

    store->setValue(SettingKey::Font, family);
    if (size < kMinimumFontSize)
        size = kMinimumFontSize;
    store->setValue(SettingKey::FontSize, size);

    qInfo() << "Using font family:" << family << ", font size:" << size;
    return QFont(family, size);
}

void openSessionBusEarly()
{
    QThread* opener = QThread::create([] { QDBusConnection::sessionBus(); });
    // The thread object has no parent and deletes itself when done. The connection is made before
    // start(), so the finished signal cannot be missed.
    QObject::connect(opener, &QThread::finished, opener, &QObject::deleteLater);
    opener->start();
}

} // namespace Startup
