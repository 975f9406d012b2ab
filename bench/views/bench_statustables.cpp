// What the status tables cost beside the decoding of the frames that fill them:
//  - one general-interrogation answer of 1,000 measured values and 2,000 binary inputs (12 ASDUs of at
//    most 250 items, NGD being one byte), decoded by the dispatcher, against the measured-value and
//    binary-input tables taking the decoded lists;
//  - one report page of 100 lines, decoded, against the report table taking it.
// The goal: a ratio (tables / decoding) of at most 1.0, so the 3000 ms polling never stutters.
#include "device/devicetemplate.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "views/analoggroupmodel.h"
#include "views/analogviewwidget.h"
#include "views/biviewwidget.h"
#include "views/reportgroupmodel.h"
#include "views/reportviewwidget.h"
#include "views/statusgroupmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace iec103;

namespace {

constexpr int kMeasured = 1000;
constexpr int kInputs = 2000;
// All report lines travel in one ASDU, so this must stay at 255 or less to fit the count byte.
constexpr int kReports = 100;
constexpr int kPerAsdu = 250;

// Builds one generic ASDU from address 1, the address main() gives the decoder. The item count is
// cast to a byte, so callers pass at most 255 items; 256 would wrap to 0.
QByteArray asduOf(quint8 cot, quint8 inf, quint8 rii, const QVector<GenericDataItem>& items)
{
    GenericAsdu a;
    a.typ = typ::GenericData;
    a.vsq = VsqSingle;
    a.cot = cot;
    a.addr = 1;
    a.fun = FunGeneric;
    a.inf = inf;
    a.rii = rii;
    a.ngd = quint8(items.size());
    a.items = items;
    a.valid = true;
    return serializeGenericAsdu(a);
}

// Wraps data as a single value whose size byte is taken from data itself, so data may be at most
// 255 bytes long.
GenericDataItem item(quint8 group, quint8 entry, quint8 type, const QByteArray& data)
{
    GenericDataItem i;
    i.group = group;
    i.entry = entry;
    i.kod = kod::Value;
    i.gddType = type;
    i.gddSize = quint8(data.size());
    i.gddNumber = 1;
    i.data = data;
    return i;
}

// Queues the measured values, then the inputs, and cuts the queue into blocks of kPerAsdu. As 1000
// is a multiple of 250, no frame mixes the two kinds: the first four carry measured values, the
// other eight inputs.
QList<QByteArray> interrogationFrames()
{
    QVector<GenericDataItem> all;
    for (int i = 0; i < kMeasured; ++i) {
        // Runs from 100.0 to 349.75 in steps of 0.25, which a float holds exactly.
        const float v = 100.0f + float(i) * 0.25f;
        QByteArray d(4, '\0');
        qToLittleEndian(v, d.data());
        // The entry is one byte and starts at 1, so it wraps: i = 254 gives 255 and i = 255 gives
        // 1 again. Several items therefore share an entry number, and main() counts values, not
        // distinct entries.
        all.append(item(group::YaoCeValues, quint8(i % 255 + 1), gdd::Real32, d));
    }
    // Every third input gets 1 and the others 2, so both states occur.
    for (int i = 0; i < kInputs; ++i)
        all.append(
            item(group::YaoXinValues, quint8(i % 255 + 1), gdd::DoublePoint, QByteArray(1, char(i % 3 ? 2 : 1))));
    QList<QByteArray> frames;
    for (int at = 0; at < all.size(); at += kPerAsdu)
        frames.append(asduOf(cot::GeneralInterrogation, inf::ReadGroup, 0, all.mid(at, kPerAsdu)));
    return frames;
}

// Packs the lines into a single frame, 19 data bytes each, with the fields in a fixed order and
// multi-byte numbers low byte first. Values vary with i so that the lines differ.
QByteArray reportFrame()
{
    QVector<GenericDataItem> items;
    for (int i = 0; i < kReports; ++i) {
        QByteArray d;
        auto le16 = [&d](quint16 v) {
            d.append(char(v & 0xFF));
            d.append(char(v >> 8));
        };
        le16(2024);
        d.append(char(3));
        d.append(char(5));
        d.append(char(14));
        d.append(char(i % 60));
        // Peaks at 59059 for i = 59, so it fits 16 bits; i = 99 gives 39099.
        le16(quint16((i % 60) * 1000 + i));
        d.append(char(i % 2 ? 0xFF : 0x00));
        d.append(char(i % 8));
        le16(quint16(230 + i));
        d.append(char(45));
        d.append("kV", 2);
        // Four bytes, low byte first: 1500 for the first line goes out as DC 05 00 00.
        const quint32 rel = 1500 + quint32(i);
        for (int b = 0; b < 4; ++b)
            d.append(char((rel >> (8 * b)) & 0xFF));
        // Entries run from 0 to 19, as many as the names main() puts in G_recordList, so each
        // occurs five times.
        GenericDataItem it = item(group::Reports, quint8(i % 20), gdd::ReportItem, d);
        it.kod = kod::Value;
        items.append(it);
    }
    return asduOf(cot::GenericRead, inf::ReadEntry, rii::ReportRead, items);
}

// Median of runs, in microseconds; prepare (untimed) runs before each.
double medianMicros(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    QVector<double> times;
    for (int r = 0; r < runs; ++r) {
        if (prepare)
            prepare();
        // Started after prepare() has returned, which keeps the preparation out of the figure.
        QElapsedTimer t;
        t.start();
        work();
        times.append(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    // For an even number of runs this is the upper of the two middle times: with 4 runs, the third
    // lowest. It needs at least one run, which main() ensures.
    return times.at(times.size() / 2);
}

} // namespace

// Times the decoding first and keeps the lists of its last run, then hands those same lists to the
// pages through a second dispatcher, so the two costs are measured apart. Either half that yields
// the wrong number of rows ends the program with 1, since a ratio over partial work would mean
// nothing.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Keeps the cost of debug output out of the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // atoi() gives 0 for text that is no number, which becomes one run.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 51;

    for (int i = 0; i < kMeasured; ++i)
        G_analogueList.append({ QStringLiteral("Measured %1").arg(i + 1), QStringLiteral("kV"), 1.0, true });
    for (int i = 0; i < kInputs; ++i)
        G_digitalList.append({ QStringLiteral("Binary input %1").arg(i + 1) });
    for (int i = 0; i < 20; ++i)
        G_recordList.append({ QStringLiteral("Report name %1").arg(i) });

    // Decoding: the dispatcher turns the frames into the lists the pages take.
    const QList<QByteArray> gi = interrogationFrames();
    const QByteArray report = reportFrame();
    IEC103MessageDispatcher decoder;
    decoder.setDeviceAddress(1);
    QStringList yxIdx, yxVal, ycIdx, ycVal;
    // Appends, because one interrogation is spread over several frames and the lists must gather
    // them all.
    QObject::connect(&decoder, &IEC103MessageDispatcher::yaoXinValuesReady, [&](QStringList i, QStringList v) {
        yxIdx += i;
        yxVal += v;
    });
    QObject::connect(&decoder, &IEC103MessageDispatcher::yaoCeValuesReady, [&](QStringList i, QStringList v) {
        ycIdx += i;
        ycVal += v;
    });
    QList<QStringList> reportLists;
    QObject::connect(&decoder, &IEC103MessageDispatcher::reportReady,
        [&](uchar, QStringList a, QStringList b, QStringList c, QStringList d, QStringList e, QStringList f,
            QStringList g) {
            // Assigns instead of appending: a page is one frame, so each run simply replaces the
            // lists of the run before.
            reportLists = { a, b, c, d, e, f, g };
        });

    const double giDecode = medianMicros(runs, [&] {
        // Without clearing, 51 runs would pile up 51,000 measured values and the count check below
        // would fail.
        yxIdx.clear();
        yxVal.clear();
        ycIdx.clear();
        ycVal.clear();
        for (const QByteArray& frame : gi)
            decoder.processData(frame, true);
    });
    const double reportDecode = medianMicros(runs, [&] { decoder.processData(report, true); });
    // value(0) gives an empty list if no report signal came, so that case counts as 0 reports
    // instead of indexing an empty list.
    if (ycVal.size() != kMeasured || yxVal.size() != kInputs || reportLists.value(0).size() != kReports) {
        std::fprintf(stderr, "decoding gave %d measured, %d inputs, %d reports\n", int(ycVal.size()), int(yxVal.size()),
            int(reportLists.value(0).size()));
        return 1;
    }

    // The tables: the pages take the decoded lists as the dispatcher's signals deliver them.
    IEC103MessageDispatcher feeder;
    AnalogViewWidget analog;
    BIViewWidget bi;
    ReportViewWidget reports;
    // The feeder decodes nothing here; it only serves as the sender of the signals the pages
    // listen to.
    analog.setConnection(nullptr, QString(), &feeder);
    bi.setConnection(nullptr, QString(), &feeder);
    reports.setConnection(nullptr, QString(), &feeder);
    analog.resize(1000, 700);
    bi.resize(1000, 700);
    reports.resize(1000, 700);
    const double giTables = medianMicros(runs, [&] {
        // Part of the timed work, so the table figure includes emptying the model as well as
        // filling it again.
        bi.statusModel()->clear();
        emit feeder.yaoXinValuesReady(yxIdx, yxVal);
        emit feeder.yaoCeValuesReady(ycIdx, ycVal);
    });
    // The report page fills its table only from the read it waits for: each run asks for the first
    // page (no link: the request is not sent) and has its selection acknowledged first.
    reports.connected = true;
    const double reportTable = medianMicros(
        runs,
        [&] {
            // Indexing is in range: the size check above passes only if the report handler ran,
            // and it stores all seven lists at once.
            emit feeder.reportReady(Report::SoeReport, reportLists[0], reportLists[1], reportLists[2], reportLists[3],
                reportLists[4], reportLists[5], reportLists[6]);
        },
        [&] {
            // Silences warnings for the preparation only. Each call replaces the whole rule set,
            // so the debug rule is repeated here and set again alone afterwards.
            QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
            reports.onUploadReport(Report::SoeReport);
            emit feeder.reportCheckPageReady();
            QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        });
    // Looks at the tables as the last run left them, before any figure is printed.
    if (analog.measureModel()->rowCount() != kMeasured || bi.statusModel()->rowCount() != kInputs
        || reports.model(Report::SoeReport)->rowCount() != kReports) {
        std::fprintf(stderr, "the tables did not take every row: %d measured, %d inputs, %d reports\n",
            analog.measureModel()->rowCount(), bi.statusModel()->rowCount(),
            reports.model(Report::SoeReport)->rowCount());
        return 1;
    }

    // The ratios are only printed: one above the goal still exits with 0.
    std::printf("median of %d runs\n", runs);
    std::printf("interrogation (%d measured + %d inputs, %d ASDUs): decode %.0f us, tables %.0f us, ratio %.2f\n",
        kMeasured, kInputs, int(gi.size()), giDecode, giTables, giTables / giDecode);
    std::printf("report page (%d lines): decode %.0f us, table %.0f us, ratio %.2f\n", kReports, reportDecode,
        reportTable, reportTable / reportDecode);
    return 0;
}
