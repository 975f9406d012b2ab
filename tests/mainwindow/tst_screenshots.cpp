#include "app/accesscodes.h"
#include "widgets/autoclosedialog.h"
#include "widgets/connectionwidget.h"
#include "widgets/loadinglabel.h"
#include "widgets/passworddialog.h"
#include "app/startup.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/fontsizedialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/navigationbar.h"
#include "mainwindow/statusindicator.h"
#include "support/testappfolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

// Renders every shared dialog and widget offscreen in each interface language into
// <build>/screenshots/<name>_<en|zh|ru>.png, for people to look at. Asserts only that each rendered.
class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void render_data();
    void render();

private:
    void shoot(QWidget* widget, const QString& name);
    static QString translated(const char* context, const char* text)
    {
        return QCoreApplication::translate(context, text);
    }

    TestAppFolder m_folder;
    QString m_outDir;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
};

void TestScreenshots::initTestCase()
{
    QString build = qEnvironmentVariable("TORV_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    m_outDir = QDir(build).absoluteFilePath("screenshots");
    QVERIFY(QDir().mkpath(m_outDir));
    if (QFile::exists(QString::fromLatin1(Startup::kStyleSheet)))
        QVERIFY(Startup::applyStyleSheet(*qApp));
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), Startup::kDefaultFontSize));
}

void TestScreenshots::render_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "English";
    QTest::newRow("zh") << "Chinese";
    QTest::newRow("ru") << "Russian";
}

void TestScreenshots::shoot(QWidget* widget, const QString& name)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Shown windows are capped at two thirds of the small offscreen screen; give each its full size.
    widget->resize(widget->size().expandedTo(widget->sizeHint()));
    QCoreApplication::processEvents();
    const QPixmap pixmap = widget->grab();
    QVERIFY2(!pixmap.isNull() && pixmap.width() > 0 && pixmap.height() > 0, qPrintable(name));
    const QString file
        = QStringLiteral("%1/%2_%3.png").arg(m_outDir, name, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(pixmap.save(file, "PNG"), qPrintable(file));
    QVERIFY(QFileInfo(file).size() > 0);
    widget->hide();
}

void TestScreenshots::render()
{
    QFETCH(QString, language);
    QCoreApplication::removeTranslator(&m_appTranslator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    const Startup::TranslationPair files = Startup::translationFiles(language);
    if (QFile::exists(files.application) || QFile::exists(files.qt))
        Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, language);
    else
        qInfo() << "No translations in the bundle; rendering the source texts for" << language;

    {
        AutoCloseDialog question(translated("MainWindow", "Restart Required"),
            translated("MainWindow", "The language settings will take effect after restart. Restart now?"),
            QIcon(":/icon/question.png"), 10);
        shoot(&question, "autoclosedialog_question");
        AutoCloseDialog error(translated("PasswordDialog", "Code Verification"),
            translated("PasswordDialog", "Incorrect code, please try again!"), QIcon(":/icon/failure.png"), 10);
        shoot(&error, "autoclosedialog_error");
        AutoCloseDialog success(translated("SettingViewWidget", "Upload"),
            translated("SettingViewWidget", "Upload successful"), QIcon(":/icon/success.png"), 3);
        shoot(&success, "autoclosedialog_success");
    }
    {
        PasswordDialog operation(nullptr, AccessCodes::operationCode());
        shoot(&operation, "passworddialog_operation");
        PasswordDialog second(nullptr, AccessCodes::secondPassword());
        shoot(&second, "passworddialog_second");
    }
    {
        QWidget window;
        window.resize(800, 600);
        window.setStyleSheet("background-color: #f0f0f0;");
        window.show();
        LoadingDialog loading(&window);
        loading.setMessage(translated("MainWindow", "Loading configurations..."));
        loading.setProgress(40);
        loading.showLoading(600000);
        shoot(&loading, "loadingdialog");
        loading.hideLoading();
    }
    {
        ConnectionDialog dialog(nullptr, false);
        shoot(&dialog, "connectiondialog");
        dialog.connectionWidget()->findChild<QToolButton*>("advancedToggle")->click();
        shoot(&dialog, "connectiondialog_advanced");
        dialog.connectionWidget()->findChild<QLineEdit*>("ipEdit")->setText("256.1.1.1");
        shoot(&dialog, "connectiondialog_invalid");
        dialog.connectionWidget()->findChild<QLineEdit*>("ipEdit")->setText("198.51.100.9");
        dialog.connectionWidget()->onStartConnecting();
        shoot(&dialog, "connectiondialog_connecting");
        dialog.connectionWidget()->restoreState();
    }
    {
        ConnectionWidget upgrade(nullptr, true);
        shoot(&upgrade, "connectionwidget_upgrade");
    }
    {
        AboutDialog about;
        shoot(&about, "aboutdialog");
        FontSizeDialog fontSize(11);
        shoot(&fontSize, "fontsizedialog");
    }
    {
        QWidget frame;
        auto* layout = new QHBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new NavigationBar(&frame);
        const struct
        {
            const char* id;
            const char* text;
            const char* icon;
        } pages[] = { { "analog", "SAMP INFO", ":/icon/analog.png" }, { "links", "LINKS", ":/icon/yaban.png" },
            { "settings", "PROT SET", ":/icon/settings.png" }, { "bo", "BO TEST", ":/icon/BO.png" },
            { "bi", "BI DISPLAY", ":/icon/BI.png" }, { "report", "RECORDS", ":/icon/information.png" },
            { "dfr", "DFR", ":/icon/fault.png" } };
        for (const auto& page : pages)
            bar->addButton(page.id, translated("MainWindow", page.text), QIcon(page.icon));
        bar->addShortcutButton("connection", translated("MainWindow", "Connect"), QIcon(":/icon/connect.png"));
        bar->selectFirstButton();
        layout->addWidget(bar);
        auto* status = new QWidget(&frame);
        auto* statusRow = new QHBoxLayout(status);
        auto* dots = new LoadingLabel(status);
        dots->start(0);
        auto* lampOn = new StatusIndicator(status);
        lampOn->setStatus(1);
        statusRow->addWidget(dots);
        statusRow->addWidget(new StatusIndicator(status));
        statusRow->addWidget(lampOn);
        statusRow->addStretch();
        layout->addWidget(status, 1, Qt::AlignBottom);
        frame.resize(420, 560);
        shoot(&frame, "navigationbar_statusbar");
    }
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
