/*
 * Qt Test calls render() once for each language row supplied by render_data(), after
 * initTestCase() has set the application font. Each run switches the language first, then goes
 * through blocks that build widgets, bring them into the state wanted and pass them to shoot(),
 * which hands them to the shared Screenshots object. Leaving a block destroys its widgets, so the
 * next one starts with new ones.
 */
#include "app/accesscodes.h"
#include "appgui/startup.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/configurationnotice.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/fontsizedialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/navigationbar.h"
#include "mainwindow/statusindicator.h"
#include "support/screenshots.h"
#include "support/testappfolder.h"
#include "widgets/autoclosedialog.h"
#include "widgets/connectionwidget.h"
#include "widgets/loadinglabel.h"
#include "widgets/noanswer.h"
#include "widgets/passworddialog.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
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
    // An empty result from Screenshots counts as a failure and is reported under the picture's
    // name. QVERIFY2 returns from this helper only, so render() goes on to the remaining pictures.
    // Names must differ within render(), because the language is the only other part of the file
    // name.
    void shoot(QWidget* widget, const QString& name);
    // Looks the text up at the moment of the call, in the translators then installed. Context and
    // text must both match a catalogue entry; otherwise Qt returns the text unchanged and the
    // picture shows the source wording.
    static QString translated(const char* context, const char* text)
    {
        return QCoreApplication::translate(context, text);
    }

    TestAppFolder m_folder;
    Screenshots m_shots;
};

void TestScreenshots::initTestCase()
{
    // Set once, before render() builds its first widget, so that the widgets start from this font
    // in each language.
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), Startup::kDefaultFontSize));
}

void TestScreenshots::render_data()
{
    Screenshots::addLanguages();
}

void TestScreenshots::shoot(QWidget* widget, const QString& name)
{
    QVERIFY2(!m_shots.shoot(widget, name).isEmpty(), qPrintable(name));
}

void TestScreenshots::render()
{
    QFETCH(QString, language);
    // Must come before the first translated() call and the first constructor, since texts already
    // fetched would stay in the previous language. A failure here skips the pictures of this row.
    QVERIFY(m_shots.useLanguage(language));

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
        // NoAnswer supplies the title and composes the body around the two phrases passed in, so
        // this picture also shows how the translated pieces read once joined.
        AutoCloseDialog identification(NoAnswer::title(),
            NoAnswer::body(translated("MainWindow", "the identification request"), 10,
                translated("MainWindow", "The connection has been closed; connect again to retry.")),
            QIcon(":/icon/failure.png"), 10);
        shoot(&identification, "mainwindow_identification_timeout");
    }
    {
        // A reply lost (the names of a settings upload) and one later than its wait over a serial
        // line (the acknowledgement of a soft-strap switch).
        AutoCloseDialog lost(NoAnswer::title(),
            NoAnswer::body(translated("SettingViewWidget", "the setting names read"), 15,
                translated("SettingViewWidget", "The settings were not read; the table stays empty.")),
            QIcon(":/icon/failure.png"), 10);
        shoot(&lost, "noanswer_lost");
        AutoCloseDialog late(NoAnswer::title(),
            NoAnswer::body(translated("YaBanViewWidget", "the soft-strap switch"), 15,
                translated("YaBanViewWidget",
                    "The device may have switched the strap: the table is read again when it answers.")),
            QIcon(":/icon/failure.png"), 10);
        shoot(&late, "noanswer_late_serial");
    }
    {
        // The template load ended without two of its reads.
        QWidget window;
        window.resize(1100, 760);
        // The notice works on window, which is declared first and therefore outlives it. Its box
        // is not returned by show(), so it is looked up below among the window's children by
        // object name.
        ConfigurationNotice notice(&window);
        notice.show({ translated("DeviceConfiguration", "analogue factors"),
            translated("DeviceConfiguration", "report names") });
        auto* box = window.findChild<AutoCloseDialog*>(QStringLiteral("configurationNotice"));
        // Unlike a failure inside shoot(), this one returns from render() itself, and the later
        // pictures of this language are not taken.
        QVERIFY(box);
        shoot(box, "configuration_notice");
        notice.close();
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
        // Ends the first round before the same dialog is given a new message, progress and Cancel
        // for the second picture.
        loading.hideLoading();
        // A recording's open, with the page's Cancel under the bar.
        QAction cancel(translated("DFRViewWidget", "Cancel"));
        loading.offerCancel(&cancel);
        loading.setMessage(translated("DFRViewWidget", "Opening the recording..."));
        loading.setProgress(60);
        loading.showLoading(600000);
        shoot(&loading, "loadingdialog_opencancel");
        loading.hideLoading();
    }
    {
        ConnectionDialog dialog(nullptr, false);
        shoot(&dialog, "connectiondialog");
        // All four pictures come from this one dialog, so each step builds on the state left by
        // the one before. Reordering the steps would change what the later pictures show.
        dialog.connectionWidget()->findChild<QToolButton*>("advancedToggle")->click();
        shoot(&dialog, "connectiondialog_advanced");
        // An IPv4 part ends at 255, so 256 makes the address invalid.
        dialog.connectionWidget()->findChild<QLineEdit*>("ipEdit")->setText("256.1.1.1");
        shoot(&dialog, "connectiondialog_invalid");
        // A well-formed address replaces the invalid one before connecting starts; it lies in a
        // range reserved for documentation.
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
        // Holds untranslated source texts, which the loop below translates on each run, so one
        // table serves all languages. A text changed here must still exist in the "MainWindow"
        // context to be translated.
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
        // Called once the buttons exist, so the picture shows the first one added, "analog", as
        // the current page.
        bar->selectFirstButton();
        layout->addWidget(bar);
        auto* status = new QWidget(&frame);
        auto* statusRow = new QHBoxLayout(status);
        auto* dots = new LoadingLabel(status);
        dots->start(0);
        auto* lampOn = new StatusIndicator(status);
        // The indicator added without a status keeps its initial look, so the picture holds both
        // lamps side by side.
        lampOn->setStatus(1);
        statusRow->addWidget(dots);
        statusRow->addWidget(new StatusIndicator(status));
        statusRow->addWidget(lampOn);
        statusRow->addStretch();
        // Stretch 1 gives the status row the width left over by the bar, and AlignBottom keeps it
        // at the lower edge instead of filling the height.
        layout->addWidget(status, 1, Qt::AlignBottom);
        frame.resize(420, 560);
        shoot(&frame, "navigationbar_statusbar");
    }
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
