// The report page in the real main window against the simulated device: pages of 100 forward and
// back, the cells of each category, the export, and clearing behind the second password.
#include "pagefixture.h"

#include "device/report.h"
#include "mainwindow/mainwindow.h"
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "sim/device/simdevice.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/windowprobe.h"
#include "views/reportgroupmodel.h"
#include "views/reportviewwidget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Clicks through the report page and compares its tables, the requests recorded by the simulated
// device and the exported sheets with fixed expectations. The slots share one running fixture and
// depend on their declared order: the first expects to find only its own page requests, the second
// relies on the SOE table it leaves behind, the export reuses loaded tables, and the clear test
// empties the device. Modal dialogs hold up the click that opens them, so their answers are queued
// before it. The paging limit is tested on a separate page without a link, and the last test puts
// its own rows into the device.
class TestReportViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    void pagesForwardAndBack();
    void tripCells();
    void exportsWithStatusTexts();
    void clearBehindTheSecondPassword();
    void refusedClearShowsTheFailure();
    void pagingStopsAtTheLastOneBytePage();
    void timesShownAsTheDeviceSentThem();

private:
    ReportViewWidget* page() { return m_fixture.window().findChild<ReportViewWidget*>(); }
    // Report types count from 1 and tabs from 0, hence the minus one. The search starts at the tab
    // because the same button names are used in each of them.
    QPushButton* button(Report::ReportType type, const char* name)
    {
        return page()->tabWidget()->widget(type - 1)->findChild<QPushButton*>(name);
    }
    // Clicks and waits for the loading to end with the page's rows (or the empty-page box).
    void showTab(Report::ReportType type) { page()->tabWidget()->setCurrentIndex(type - 1); }

    TestAppFolder m_folder;
    PageFixture m_fixture;
    // Receives the exported files and is deleted together with the test object.
    QTemporaryDir m_exports;
};

void TestReportViewWidget::initTestCase()
{
    WindowProbe::useProgramLook();
    QString error;
    QVERIFY2(m_fixture.start(simDefaultDevice(), &error), qPrintable(error));
    m_fixture.showPage("report");
}

void TestReportViewWidget::pagesForwardAndBack()
{
    const auto soe = Report::SoeReport;
    showTab(soe);
    ReportGroupModel* model = page()->model(soe);
    button(soe, "uploadButton")->click();
    // The device answers asynchronously, so the test polls for up to ten seconds while events are
    // processed. The device holds 250 SOE records, which makes two pages of 100 and one of 50.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 100, 10000);
    QCOMPARE(model->headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QString("CB Closed")); // report name 9
    QVERIFY(page()->nextButton(soe)->isEnabled());
    QVERIFY(!page()->prevButton(soe)->isEnabled());

    page()->nextButton(soe)->click();
    // The label is compared without waiting: it changes with the click and not with the answer.
    QCOMPARE(page()->pageLabel(soe)->text(), QString("2"));
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 100, 10000);
    QCOMPARE(model->headerData(0, Qt::Vertical).toInt(), 101);
    page()->nextButton(soe)->click();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 50, 10000);
    QCOMPARE(model->headerData(0, Qt::Vertical).toInt(), 201);
    QCOMPARE(model->headerData(49, Qt::Vertical).toInt(), 250);
    // A page with fewer than 100 rows is taken as the last, so Next goes off after 50.
    QVERIFY(!page()->nextButton(soe)->isEnabled());
    QVERIFY(page()->prevButton(soe)->isEnabled());
    // Every column lies inside the table, the time column wide enough for its text.
    QTableView* table = page()->table(soe);
    // Lets pending layout and resize events run, so the widths read below are final.
    QCoreApplication::processEvents();
    // The viewport position plus the width gives the right edge of the last column. It must not
    // pass the viewport, or the table would need to scroll sideways.
    const int right = table->horizontalHeader()->sectionViewportPosition(2) + table->columnWidth(2);
    QVERIFY2(
        right <= table->viewport()->width(), qPrintable(QString("%1 > %2").arg(right).arg(table->viewport()->width())));
    QVERIFY(table->columnWidth(2) >= table->fontMetrics().horizontalAdvance(model->index(0, 2).data().toString()));
    WindowProbe::screenshot(&m_fixture.window(), "views_report_soe_page3");

    page()->prevButton(soe)->click();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 100, 10000);
    QCOMPARE(model->headerData(0, Qt::Vertical).toInt(), 101);
    QCOMPARE(page()->pageLabel(soe)->text(), QString("2"));

    // The last byte of a page request is the page number counted from zero, so visiting pages 1,
    // 2, 3 and 2 sends 00, 01, 02 and 01.
    const QStringList pages = { "00", "01", "02", "01" };
    const QList<QByteArray> sent = m_fixture.requests("report-page");
    // An exact count: nothing clears the record beforehand, so this test has to run before others
    // that load report pages.
    QCOMPARE(sent.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(bytesToHexText(sent.at(i)), QString("0A 81 28 01 FE F9 6B 01 11 03 01 03 01 01 ") + pages.at(i));
    // value(0) yields an empty array if no such request was recorded, so the comparison fails with
    // a message instead of an index assertion.
    QCOMPARE(bytesToHexText(m_fixture.requests("report").value(0)), QString("15 81 2A 01 FE F4 06 01 11 00 0A"));

    // Upload starts at page 1 again.
    button(soe, "uploadButton")->click();
    QCOMPARE(page()->pageLabel(soe)->text(), QString("1"));
    QVERIFY(!page()->prevButton(soe)->isEnabled());
    // Waits for the row number and not the row count, because page 2 had 100 rows as well and the
    // count couldn't tell old from new.
    QTRY_COMPARE_WITH_TIMEOUT(model->headerData(0, Qt::Vertical).toInt(), 1, 10000);
    QTRY_COMPARE(model->rowCount(), 100);
}

void TestReportViewWidget::tripCells()
{
    const auto trip = Report::TripReport;
    showTab(trip);
    ReportGroupModel* model = page()->model(trip);
    button(trip, "uploadButton")->click();
    // Four rows are less than a page, which is why Next must be off below.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 4, 10000);
    QVERIFY(!page()->nextButton(trip)->isEnabled());
    // The status reads "true" here because the model returns a plain boolean. The wording
    // "Occurred" is checked in the export.
    const QStringList first = { "OC1 Trip", "true", "2024-03-05 14:07:12.345", "0.06 s", "2.51 kA", "AB" };
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(model->index(0, c).data().toString(), first.at(c));
    QCOMPARE(model->index(3, 4).data().toString(), QString()); // value 0: no action value
    QCOMPARE(model->index(3, 3).data().toString(), QString("2.5 s"));
    // The 100 rows were loaded by pagesForwardAndBack, so this line depends on that test having
    // run.
    QCOMPARE(page()->model(Report::SoeReport)->rowCount(), 100); // another category's table stays
    // The five fixed columns leave the names little room: they keep enough to be read.
    QTableView* table = page()->table(trip);
    QCoreApplication::processEvents();
    // Eight pixels on top of the text width leave room for the cell's own margins.
    QVERIFY2(table->columnWidth(0) >= table->fontMetrics().horizontalAdvance("OC1 Trip") + 8,
        qPrintable(QString("name column %1 px").arg(table->columnWidth(0))));
    WindowProbe::screenshot(&m_fixture.window(), "views_report_trip");
}

void TestReportViewWidget::exportsWithStatusTexts()
{
    struct Case
    {
        Report::ReportType type;
        QString title;
        int columns;
    };
    const QList<Case> cases = { { Report::TripReport, "TRIP RPT", 6 }, { Report::SupervisionReport, "SUPERV RPT", 3 },
        { Report::SoeReport, "SOE RPT", 3 }, { Report::OperationRecord, "OPR RCD", 2 } };
    for (const Case& c : cases) {
        showTab(c.type);
        // Tables that earlier tests have filled are exported as they are. Only empty ones are
        // loaded first.
        if (page()->model(c.type)->rowCount() == 0) {
            button(c.type, "uploadButton")->click();
            QTRY_VERIFY_WITH_TIMEOUT(page()->model(c.type)->rowCount() > 0, 10000);
        }
        // The proposed name taken as it is gets the ending; one chosen with it keeps it.
        const bool takeProposed = c.type == Report::SoeReport;
        QString path = m_exports.filePath(c.title + ".XLSX");
        QString proposed;
        ModalDialogAnswerer answerer;
        if (takeProposed) {
            // The proposed name as it is, in this test's folder (the program's data folder is shared).
            answerer.enqueue([this, &proposed](QWidget* w) {
                // Keeps only the file name the dialog proposed and moves it to the temporary
                // folder. The name is stored in the outer variable because the checks after the
                // export need it.
                proposed
                    = m_exports.filePath(QFileInfo(qobject_cast<QFileDialog*>(w)->selectedFiles().value(0)).fileName());
                ModalDialogAnswerer::chooseFile(proposed)(w);
            });
        } else {
            answerer.enqueue(PageFixture::chooseFile(path));
        }
        // The second dialog is the message box after saving, which is closed without accepting.
        answerer.enqueue(ModalDialogAnswerer::reject());
        button(c.type, "saveButton")->click();
        // Two dialogs must have appeared, the file dialog and the result box, before their texts
        // are examined.
        QVERIFY(answerer.waitForSeen(2));
        QVERIFY(answerer.anySeen("Save", "The file was saved successfully."));
        if (takeProposed) {
            QVERIFY2(QFileInfo(proposed).fileName().startsWith("SOE RPT_SIM-R1_V1.00_1A2B_"), qPrintable(proposed));
            QVERIFY(!proposed.endsWith(".xlsx"));
            // Nothing may be written under the bare name; the file is the one with the ending
            // added, and the message must name that path.
            QVERIFY(!QFile::exists(proposed));
            path = proposed + ".xlsx";
            QVERIFY(answerer.anySeen("Save", path));
        }
        PageFixture::Sheet sheet;
        QString error;
        QVERIFY2(PageFixture::readSheet(path, &sheet, &error), qPrintable(error));
        // An ending that is already there must be recognised in upper case too, or a second one
        // would be appended.
        QVERIFY(!QFile::exists(path + ".xlsx"));
        QCOMPARE(sheet.title, c.title);
        // Cells are keyed by row and column from 1. Row 1 holds the title and the device name, row
        // 2 the headers, and the records start at row 3.
        QCOMPARE(sheet.cells.value({ 1, 2 }), QString("SIM-R1"));
        QCOMPARE(sheet.maxColumn, c.columns);
        QCOMPARE(sheet.cells.value({ 2, 1 }), QString("Name"));
        // Absolute time is the last column except in the trip table, where three more follow it.
        QCOMPARE(sheet.cells.value({ 2, c.type == Report::TripReport ? 3 : c.columns }), QString("Absolute Time"));
        if (c.type == Report::TripReport) {
            QCOMPARE(sheet.cells.value({ 2, 5 }), QString("Action Value"));
            QCOMPARE(sheet.cells.value({ 3, 2 }), QString("Occurred"));
            QCOMPARE(sheet.cells.value({ 3, 5 }), QString("2.51 kA"));
        } else if (c.type == Report::SupervisionReport) {
            QCOMPARE(sheet.cells.value({ 3, 1 }), QString("CT Fail"));
        } else if (c.type == Report::SoeReport) {
            // 2 heading rows + 100 records = 102, so the export holds the shown page and not all
            // 250 records of the device.
            QCOMPARE(sheet.maxRow, 102);
            QCOMPARE(sheet.cells.value({ 3, 2 }), QString("Occurred"));
            // Sheet row 7 is the fifth record, the first checked here with the other status.
            QCOMPARE(sheet.cells.value({ 7, 2 }), QString("Disappeared"));
        } else {
            QCOMPARE(sheet.cells.value({ 3, 1 }), QString("Setting Chg"));
        }
    }
}

void TestReportViewWidget::clearBehindTheSecondPassword()
{
    const auto soe = Report::SoeReport;
    showTab(soe);
    // Forgets the requests of earlier tests, so the zero counts below concern this test alone.
    m_fixture.clearRequests();
    {
        // The operation code is not the second password; the dialog says so and the user cancels.
        ModalDialogAnswerer answerer;
        // The answers are used in the order they were queued: the wrong code, the box that rejects
        // it, then the password dialog again, which is cancelled.
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
        answerer.enqueue(ModalDialogAnswerer::accept()); // the wrong-code box
        answerer.enqueue(ModalDialogAnswerer::reject());
        button(soe, "clearButton")->click();
        QCOMPARE(m_fixture.requestCount("report-clear"), 0);
    }
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("31", "okButton"));
        // The password alone sends nothing. The question after it must be accepted as well.
        answerer.enqueue(ModalDialogAnswerer::reject()); // "Do you want to clear...": no
        button(soe, "clearButton")->click();
        QVERIFY(answerer.anySeen("CLR RPT", "Do you want to clear all category event reports?"));
        QCOMPARE(m_fixture.requestCount("report-clear"), 0);
    }
    // Both abandoned attempts must leave the loaded tables untouched.
    QVERIFY(page()->model(soe)->rowCount() > 0);
    QVERIFY(page()->model(Report::TripReport)->rowCount() > 0);
    // Moves to page 2 first, so that the return to page 1 after the clear is a real change.
    page()->nextButton(soe)->click();
    QTRY_COMPARE_WITH_TIMEOUT(page()->model(soe)->headerData(0, Qt::Vertical).toInt(), 101, 10000);
    // Drops the request for page 2, so the first page request found below is the one that follows
    // the clear.
    m_fixture.clearRequests();
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("31", "okButton"));
        answerer.enqueue(ModalDialogAnswerer::accept());
        // Takes care of the boxes that come after the two queued answers, the success message and
        // the notice about the empty page.
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        button(soe, "clearButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("CLR RPT", "Clear Successful."), 10000);
        QCOMPARE(bytesToHexText(m_fixture.requests("report-clear").value(0)),
            QString("0A 81 28 01 FE F9 6D 01 11 FF 01 09 01 01 02"));
        // The device keeps its records in a list counted from zero, so SOE, type 3, is entry 2.
        QVERIFY(m_fixture.device()->data().reports[2].isEmpty());
        // The tables list nothing the device no longer holds: the shown one is read again from its
        // first page (empty now), the others are emptied.
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("RECORDS", "There is no data on the current page"), 10000);
        QCOMPARE(bytesToHexText(m_fixture.requests("report-page").value(0)),
            QString("0A 81 28 01 FE F9 6B 01 11 03 01 03 01 01 00"));
        QCOMPARE(page()->model(soe)->rowCount(), 0);
        QCOMPARE(page()->pageLabel(soe)->text(), QString("1"));
        QVERIFY(!page()->prevButton(soe)->isEnabled());
        // The clear was started from the SOE tab but covers all categories, so the trip table must
        // be empty and back at page 1 too.
        QCOMPARE(page()->model(Report::TripReport)->rowCount(), 0);
        QCOMPARE(page()->page(Report::TripReport), 1);
    }

    // A later upload from the emptied device must also end with the notice and not wait for rows.
    ModalDialogAnswerer empty;
    empty.setDefaultAction(ModalDialogAnswerer::accept());
    button(soe, "uploadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(empty.anySeen("RECORDS", "There is no data on the current page"), 10000);
    QCOMPARE(page()->model(soe)->rowCount(), 0);
    QVERIFY(!page()->nextButton(soe)->isEnabled());
}

void TestReportViewWidget::refusedClearShowsTheFailure()
{
    // Makes the simulated device refuse this one request, so the page gets a negative answer.
    m_fixture.device()->knobs().refuse.insert("report-clear");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("31", "okButton"));
    // Accepts both the question before the clear and the failure box after it.
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    button(Report::TripReport, "clearButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("CLR RPT", "Clear Failed."), 10000);
    // The fixture is shared, so the refusal is lifted again for the tests that follow.
    m_fixture.device()->knobs().refuse.clear();
}

void TestReportViewWidget::pagingStopsAtTheLastOneBytePage()
{
    // A page of its own without a link: the requests go nowhere, the pager still counts.
    ReportViewWidget standalone;
    IEC103MessageDispatcher dispatcher;
    standalone.setConnection(nullptr, QString(), &dispatcher);
    // Set by hand because there is no link that could report a connection.
    standalone.connected = true;
    const auto type = Report::OperationRecord;
    // More calls than there are pages: the surplus ones must leave the page at 256 and not wrap
    // round to the start.
    for (int i = 0; i < 300; ++i)
        standalone.onNextReport(type);
    // The request carries the page in one byte counted from zero, so page 256 goes out as 255, the
    // largest value that fits.
    QCOMPARE(standalone.page(type), ReportViewWidget::LastPage);
    QCOMPARE(standalone.pageLabel(type)->text(), QString("256"));
    QVERIFY(!standalone.nextButton(type)->isEnabled());
    // A full page 256 from the device does not enable Next either.
    emit dispatcher.reportCheckPageReady();
    QStringList hundred;
    for (int i = 0; i < 100; ++i)
        hundred << "0";
    // Type 4 is the operation record. A hundred entries make a full page, which on any earlier
    // page would mean that more may follow.
    emit dispatcher.reportReady(4, hundred, hundred, hundred, hundred, hundred, hundred, hundred);
    QVERIFY(!standalone.nextButton(type)->isEnabled());
    // (256 - 1) x 100 + 1 = 25501, which also shows that the answer was accepted for the current
    // page.
    QCOMPARE(standalone.model(type)->headerData(0, Qt::Vertical).toInt(), 25501);
    QCOMPARE(standalone.model(type)->index(0, 1).data().toString(), QString()); // "0" is no time
    // Going back still works from the limit and takes exactly one step, so the surplus Next calls
    // were not counted anywhere.
    standalone.onPrevReport(type);
    QCOMPARE(standalone.page(type), 255);

    // A clear acknowledgement this page did not ask for shows nothing.
    ModalDialogAnswerer late;
    emit dispatcher.reportClearAllReady(true);
    // A message box would need the event loop to appear, so the test lets it run for a moment
    // before checking that none did.
    QTest::qWait(200);
    QCOMPARE(late.seen().size(), 0);
}

// This test runs in a zone with daylight saving (see CMakeLists.txt): a report time in the spring gap
// or the autumn's repeated hour is shown and exported as the device sent it, and no row is lost.
void TestReportViewWidget::timesShownAsTheDeviceSentThem()
{
    // Checks the zone itself: 02:30 on this day must not exist in local time. In a zone without
    // that gap the test would pass without proving anything.
    QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime).isValid());
    const auto type = Report::SupervisionReport;
    // The first time falls into the skipped hour, the second into the hour that occurs twice, and
    // the third is the first moment after the gap.
    const QStringList times = { "2024-03-31 02:30:00.000", "2024-10-27 02:30:00.000", "2024-03-31 03:00:00.000" };
    // A reference, so the rows are replaced inside the running device.
    QList<SimReportRow>& rows = m_fixture.device()->data().reports[type - 1];
    rows.clear();
    for (const QString& t : times) {
        SimReportRow row;
        row.nameIndex = 5;
        // Built in UTC, where each of these times exists once. In local time the first would be
        // invalid before the device even sent it.
        row.time = QDateTime(
            QDate::fromString(t.left(10), "yyyy-MM-dd"), QTime::fromString(t.mid(11), "hh:mm:ss.zzz"), Qt::UTC);
        rows << row;
    }
    showTab(type);
    ReportGroupModel* model = page()->model(type);
    button(type, "uploadButton")->click();
    // Waiting for all three rows also proves that the invalid local time doesn't cost a record.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), times.size(), 10000);
    for (int r = 0; r < times.size(); ++r) {
        QCOMPARE(model->index(r, 0).data().toString(), QString("CT Fail"));
        QCOMPARE(model->index(r, 2).data().toString(), times.at(r));
    }

    const QString path = m_exports.filePath("times.xlsx");
    ModalDialogAnswerer answerer;
    answerer.enqueue(PageFixture::chooseFile(path));
    answerer.enqueue(ModalDialogAnswerer::reject());
    button(type, "saveButton")->click();
    QVERIFY(answerer.waitForSeen(2));
    PageFixture::Sheet sheet;
    QString error;
    QVERIFY2(PageFixture::readSheet(path, &sheet, &error), qPrintable(error));
    // Records start at sheet row 3, and the time is the third column of this category.
    for (int r = 0; r < times.size(); ++r)
        QCOMPARE(sheet.cells.value({ 3 + r, 3 }), times.at(r));
}

QTEST_MAIN(TestReportViewWidget)
#include "tst_reportviewwidget.moc"
