// Renders every status page with data in each interface language into
// <build>/screenshots/views_<page>_<en|zh|ru>.png, and checks that no text on them is cut off.
#include "appgui/startup.h"
#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/fitcheck.h"
#include "support/screenshots.h"
#include "support/testappfolder.h"
#include "views/analogviewwidget.h"
#include "views/biviewwidget.h"
#include "views/bocontrolwidget.h"
#include "views/descrenamemodel.h"
#include "views/reportviewwidget.h"
#include "views/yabanviewwidget.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Builds each page without a link and feeds it through the dispatcher's signals, so the pictures
// need no device. A page lives in its own block in render() and is gone before the next one is
// made.
class TestViewScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void render_data();
    void render();

private:
    void shoot(QWidget* page, const QString& name);
    static QStringList numbers(int from, int count);

    TestAppFolder m_folder;
    Screenshots m_shots;
};

// The lists are global and filled once, before a page exists. Their lengths fit what render()
// sends: three analogue values for three entries, four input states for four entries.
void TestViewScreenshots::initTestCase()
{
    setDeviceModel("SIM-R1");
    G_analogueList = { { "Ua", "kV", 1, true }, { "Ia", "A", 1, true }, { "F", "Hz", 1, true } };
    G_digitalList = { { "CB Closed" }, { "CB Open" }, { "Remote" }, { "Door Open" } };
    G_relayList = { { "CB Open", "CB Close" }, { "Alarm On", "Alarm Off" }, { "Lockout", "Unlock" } };
    G_recordList = { { "OC1 Trip" }, { "EF Trip" }, { "CB Closed" } };
}

// Gives consecutive numbers as texts: numbers(1, 3) is "1", "2", "3". A count of 0 gives an empty
// list.
QStringList TestViewScreenshots::numbers(int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(from + i);
    return out;
}

// The last row repeats Russian at size 20, so the fit check also runs with a font set apart from
// the default.
void TestViewScreenshots::render_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("en") << "English" << Startup::kDefaultFontSize;
    QTest::newRow("zh") << "Chinese" << Startup::kDefaultFontSize;
    QTest::newRow("ru") << "Russian" << Startup::kDefaultFontSize;
    QTest::newRow("ru_large") << "Russian" << 20;
}

// A failed check leaves only this function, not render(), so the pages after it are still
// examined. The fit check comes before the picture, so a page with cut-off text is reported and
// not saved.
void TestViewScreenshots::shoot(QWidget* page, const QString& name)
{
    const QSize size(1100, 600);
    // Sized before it is shown, so the first layout is already made for the size of the picture.
    page->resize(size);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // Lets layout and paint work that is still queued finish before the widgets are measured.
    QCoreApplication::processEvents();
    // What the user reads on the page must fit it, and no widget may cover another.
    const QStringList faults = FitCheck().problems(page);
    QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
    QVERIFY2(!m_shots.shoot(page, "views_" + name, size).isEmpty(), qPrintable(name));
}

void TestViewScreenshots::render()
{
    QFETCH(QString, language);
    QFETCH(int, fontSize);
    // Font and language are set before a page is built, so each page creates its texts and its
    // layout with them.
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), fontSize));
    QVERIFY(m_shots.useLanguage(language));
    // Declared outside the blocks so that it outlives the pages connected to it.
    IEC103MessageDispatcher dispatcher;

    {
        AnalogViewWidget page;
        // No manager and an empty connection name: the page gets its data from the dispatcher's
        // signals alone.
        page.setConnection(nullptr, QString(), &dispatcher);
        emit dispatcher.yaoCeValuesReady(numbers(1, 3), { "6.06", "120.5", "50" });
        shoot(&page, "analog");
    }
    {
        BIViewWidget page;
        page.setConnection(nullptr, QString(), &dispatcher);
        emit dispatcher.yaoXinValuesReady(numbers(1, 4), { "2", "1", "2", "1" });
        shoot(&page, "bi");
        // Brings the names tab to the front, so the second picture of this page shows the renaming
        // table.
        page.tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
        DescRenameModel* names = page.nameModel();
        names->setNames({ "Input1", "Input2", "Input3" });
        names->setData(names->index(0, 1), QString::fromUtf8("Вход 1")); // changed: yellow
        names->setData(names->index(1, 1), "Input2 is far too long"); // invalid: red
        shoot(&page, "bi_names");
    }
    {
        BOControlWidget page;
        // This page gets no dispatcher; updateButtons() is called by hand before the picture is
        // taken.
        page.updateButtons();
        shoot(&page, "bo");
    }
    {
        YaBanViewWidget page;
        page.setConnection(nullptr, QString(), &dispatcher);
        // The page takes the names and values of its own upload only; the request finds no link.
        page.connected = true;
        // The upload has to start before the two signals below, or the page would not count the
        // names and values as its own.
        page.onUploadYaBan();
        emit dispatcher.yaBanNameReady(numbers(1, 3), { "OC1 Enable", "EF Enable", "Test Mode" });
        emit dispatcher.yaBanValueReady(numbers(1, 3), { "2", "2", "1" });
        shoot(&page, "links");
    }
    {
        ReportViewWidget page;
        page.setConnection(nullptr, QString(), &dispatcher);
        // Numbering starts at 0 here, unlike the pages above, and covers the three entries of
        // G_recordList.
        const QStringList idx = { "0", "1", "2" };
        // The lists run side by side and need equal lengths. The first entry of each makes up one
        // report: "1", 14:07:12.345, "0.06", "AB", "2.51", "kA".
        emit dispatcher.reportReady(1, idx, { "1", "0", "1" },
            { "2024/03/05 14:07:12.345", "2024/03/05 14:07:12.445", "2024/03/06 09:21:44.120" },
            { "0.06", "0.16", "1" }, { "AB", "AB", "C" }, { "2.51", "2.49", "812.5" }, { "kA", "kA", "A" });
        shoot(&page, "report");
    }
}

QTEST_MAIN(TestViewScreenshots)
#include "tst_viewscreenshots.moc"
