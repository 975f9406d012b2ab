// SettingViewWidget: the control-word editors. They edit the "New Value" column only; nothing is
// sent to the device until a download.
#include "settings/settingviewwidget.h"

#include "device/devicetemplate.h"
#include "settings/checktablemodel.h"
#include "settings/exclusivechecktablemodel.h"
#include "settings/settingsgroupmodel.h"
#if __has_include("settings/commoncontrolworddialog.h") // TEMPORARY until the dialogs land
#define TORV_HAVE_DIALOGS 1
#include "settings/bicontrolworddialog.h"
#include "settings/checktableview.h"
#include "settings/commoncontrolworddialog.h"
#include "settings/leddelegate.h"
#endif

#include <QAbstractItemModel>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QRegularExpression& hexSuffix()
{
    static const QRegularExpression re(QStringLiteral("\\[([0-9A-Fa-f]+)\\]$"));
    return re;
}

const QRegularExpression& colourSuffix()
{
    static const QRegularExpression re(QStringLiteral("\\[([a-zA-Z]+)\\]$"));
    return re;
}

qint64 truncated(double value)
{
    return std::isfinite(value) ? qint64(std::trunc(value)) : 0;
}

QVector<int> toVector(const QSet<int>& set)
{
    QVector<int> v(set.begin(), set.end());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// --- Static helpers ---------------------------------------------------------------------------------

QStringList SettingViewWidget::stripHexSuffixes(const QStringList& headers)
{
    QStringList out;
    for (const QString& header : headers) {
        const QRegularExpressionMatch m = hexSuffix().match(header);
        out << (m.hasMatch() ? header.left(m.capturedStart()).trimmed() : header);
    }
    return out;
}

QHash<int, QSet<int>> SettingViewWidget::hexSuffixSets(const QStringList& headers)
{
    QHash<int, QSet<int>> sets;
    for (int i = 0; i < headers.size(); ++i) {
        const QRegularExpressionMatch m = hexSuffix().match(headers.at(i));
        if (m.hasMatch())
            sets.insert(i, bitsOfHex(m.captured(1)));
    }
    return sets;
}

QSet<int> SettingViewWidget::bitsOfHex(const QString& hex)
{
    bool ok = false;
    const quint64 value = hex.toULongLong(&ok, 16);
    QSet<int> bits;
    if (!ok)
        return bits;
    for (int b = 0; b < 64; ++b) {
        if ((value >> b) & 1u)
            bits.insert(b);
    }
    return bits;
}

QString SettingViewWidget::hexOfBits(const QSet<int>& bits)
{
    int highest = -1;
    for (int b : bits)
        highest = qMax(highest, b);
    if (highest < 0)
        return QStringLiteral("0000");
    int bytes = (highest + 8) / 8;
    if (bytes % 2)
        ++bytes;
    QByteArray value(bytes, '\0');
    for (int b : bits) {
        if (b >= 0)
            value[b / 8] = char(quint8(value.at(b / 8)) | (1u << (b % 8)));
    }
    QString text;
    for (int i = bytes - 1; i >= 0; --i)
        text += QStringLiteral("%1").arg(quint8(value.at(i)), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

QStringList SettingViewWidget::splitHexWords(const QString& hex, int count)
{
    if (count < 1)
        return {};
    const int digits = 4 * count;
    const QString text = hex.size() < digits ? hex.rightJustified(digits, QLatin1Char('0')) : hex.right(digits);
    QStringList words;
    for (int i = 0; i < digits; i += 4)
        words.prepend(text.mid(i, 4));
    return words;
}

bool SettingViewWidget::settingNamesMatch(const QStringList& names, QAbstractItemModel* m)
{
    if (!m || m->rowCount() != names.size())
        return false;
    for (int row = 0; row < names.size(); ++row) {
        if (m->data(m->index(row, 0), Qt::DisplayRole).toString() != names.at(row))
            return false;
    }
    return true;
}

// --- Template lookups -------------------------------------------------------------------------------

int SettingViewWidget::getControlWordColumnCount(const QString& unit)
{
    return G_controlWordColumnHeaders.contains(unit) ? G_controlWordColumnHeaders.value(unit).size() : 0;
}

int SettingViewWidget::getControlWordCountForColumn(const QString& unit)
{
    if (!G_controlWordRowHeaders.contains(unit))
        return 0;
    return (G_controlWordRowHeaders.value(unit).size() - 1) / 16 + 1;
}

int SettingViewWidget::getControlWordRowCount(const QString& unit)
{
    return G_controlWordRowHeaders.contains(unit) ? G_controlWordRowHeaders.value(unit).size() : 0;
}

int SettingViewWidget::getControlWordCountForRow(const QString& unit)
{
    if (!G_controlWordColumnHeaders.contains(unit))
        return 0;
    return (G_controlWordColumnHeaders.value(unit).size() - 1) / 16 + 1;
}

bool SettingViewWidget::isControlWordCountMatch(const QString& unit, int settingCount)
{
    const int columns = getControlWordColumnCount(unit);
    const int words = getControlWordCountForColumn(unit);
    qDebug() << "Column Count" << columns;
    qDebug() << "Control Word Count" << words;
    if (settingCount == columns * words)
        return true;
    showBox(tr("Error"), tr("The number of control words does not match."), ":/icon/failure.png", 10);
    return false;
}

bool SettingViewWidget::isControlWordCountMatchForBI(const QString& unit, int settingCount)
{
    const int rows = getControlWordRowCount(unit);
    const int words = getControlWordCountForRow(unit);
    qDebug() << "Row Count" << rows;
    qDebug() << "Control Word Count" << words;
    if (settingCount == rows * words)
        return true;
    showBox(tr("Error"), tr("The number of control words does not match."), ":/icon/failure.png", 10);
    return false;
}

bool SettingViewWidget::getSettingRangeForUnit(const QString& unit, int& firstRow, int& count)
{
    const QList<Setting> settings = model->settingsGroup().settings();
    firstRow = -1;
    count = 0;
    for (int row = 0; row < settings.size(); ++row) {
        if (settings.at(row).unit() != unit)
            continue;
        if (firstRow < 0)
            firstRow = row;
        ++count;
    }
    return count > 0;
}

QVector<int> SettingViewWidget::getSettingRowsForUnit(const QString& unit)
{
    const QList<Setting> settings = model->settingsGroup().settings();
    QVector<int> rows;
    for (int row = 0; row < settings.size(); ++row) {
        if (settings.at(row).unit() == unit)
            rows << row;
    }
    return rows;
}

QStringList SettingViewWidget::getSettingRowsName(const QVector<int>& v)
{
    const QList<Setting> settings = model->settingsGroup().settings();
    QStringList names;
    for (int row : v) {
        if (row >= 0 && row < settings.size())
            names << settings.at(row).description();
    }
    return names;
}

QHash<int, QSet<int>> SettingViewWidget::getCheckedCellIndexForColumn(const QString& unit)
{
    QHash<int, QSet<int>> checked;
    int firstRow = -1;
    int count = 0;
    const int words = getControlWordCountForColumn(unit);
    if (!getSettingRangeForUnit(unit, firstRow, count) || words < 1)
        return checked;
    const QList<Setting> settings = model->newSettingsGroup().settings();
    int column = 0;
    for (int start = firstRow; start < firstRow + count; start += words, ++column) {
        QSet<int>& rows = checked[column];
        for (int j = 0; j < words && start + j < settings.size(); ++j) {
            const QString hex = QString::number(truncated(settings.at(start + j).value()) & 0xFFFFFFFFLL, 16);
            for (int b : bitsOfHex(hex.rightJustified(4, QLatin1Char('0'))))
                rows.insert(16 * j + b);
        }
    }
    return checked;
}

QHash<int, QSet<int>> SettingViewWidget::getCheckedCellIndexForRow(const QVector<int>& rows)
{
    QHash<int, QSet<int>> checked;
    const QList<Setting> settings = model->newSettingsGroup().settings();
    for (int row : rows) {
        if (row < 0 || row >= settings.size())
            continue;
        const QString hex = QString::number(truncated(settings.at(row).value()) & 0xFFFFFFFFLL, 16);
        checked.insert(row, bitsOfHex(hex.rightJustified(4, QLatin1Char('0'))));
    }
    return checked;
}

void SettingViewWidget::writeNewValue(int row, qint64 value)
{
    if (row < 0 || row >= model->rowCount())
        return;
    const QVariant v = value >= INT_MIN && value <= INT_MAX ? QVariant(int(value)) : QVariant(qlonglong(value));
    model->setData(model->index(row, 2), v, Qt::EditRole);
}

// --- Editors ----------------------------------------------------------------------------------------

void SettingViewWidget::onClickNewValueAtRow(int row)
{
    qDebug() << "Bitmask button clicked at row:" << row;
    const QList<Setting> settings = model->settingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const QString unit = settings.at(row).unit();
    if (unit == QLatin1String("BI"))
        onBI();
    else if (unit == QLatin1String("BO"))
        onBO();
    else if (unit == QLatin1String("LED"))
        onLED();
    else if (unit == QLatin1String("FUNC"))
        onFUNC();
    else if (unit == QLatin1String("COMM"))
        onCOMM();
    else if (unit == QLatin1String("LED1"))
        onLED1(row);
    else
        onControlWord(row);
}

#ifdef TORV_HAVE_DIALOGS
void SettingViewWidget::onBO()
{
    runColumnEditor(QStringLiteral("BO"), ":/icon/word-bo.png", tr("BO Control Word"));
}

void SettingViewWidget::onLED()
{
    runColumnEditor(QStringLiteral("LED"), ":/icon/word-led.png", tr("LED Control Word"));
}

void SettingViewWidget::onFUNC()
{
    runColumnEditor(QStringLiteral("FUNC"), ":/icon/word-func.png", tr("FUNC Control Word"));
}

void SettingViewWidget::onCOMM()
{
    runColumnEditor(QStringLiteral("COMM"), ":/icon/word-comm.png", tr("COMM Control Word"));
}

// Column c owns the W words from firstRow + c * W; bit b of word j is row 16 j + b.
void SettingViewWidget::runColumnEditor(const QString& key, const char* icon, const QString& title)
{
    qDebug() << "Control Word Type:" << key;
    int firstRow = -1;
    int count = 0;
    if (!getSettingRangeForUnit(key, firstRow, count))
        return;
    if (!isControlWordCountMatch(key, count))
        return;
    const QStringList columns = G_controlWordColumnHeaders.value(key);
    const QStringList rows = G_controlWordRowHeaders.value(key);
    const int words = getControlWordCountForColumn(key);

    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QString::fromLatin1(icon)));
    dialog.setWindowTitle(title);
    auto* grid = new CheckTableModel(&dialog);
    grid->setHeaders(stripHexSuffixes(columns), rows);
    grid->setTableSize(rows.size(), columns.size());
    const QHash<int, QSet<int>> allowed = hexSuffixSets(columns);
    for (auto it = allowed.cbegin(); it != allowed.cend(); ++it)
        grid->setCheckableRows(it.key(), toVector(it.value()));
    const QHash<int, QSet<int>> checked = getCheckedCellIndexForColumn(key);
    for (auto it = checked.cbegin(); it != checked.cend(); ++it)
        grid->setCheckedRows(it.key(), it.value());
    dialog.setModel(grid, 0);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (key == QLatin1String("LED")) {
        dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
        dialog.view()->setItemDelegateForRow(0, new LEDDelegate(dialog.view()));
    }
    dialog.resize(800, 600);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int c = 0; c < columns.size(); ++c) {
        const QStringList parts = splitHexWords(hexOfBits(grid->checkedRows(c)), words);
        for (int j = 0; j < words; ++j)
            writeNewValue(firstRow + c * words + j, parts.value(j, QStringLiteral("0")).toLongLong(nullptr, 16));
    }
}

// Row r is the setting at firstRow + r; column c is bit n - 1 - c of its value.
void SettingViewWidget::onBI()
{
    qDebug() << "Control Word Type:" << "BI";
    const QString key = QStringLiteral("BI");
    int firstRow = -1;
    int count = 0;
    if (!getSettingRangeForUnit(key, firstRow, count))
        return;
    if (!isControlWordCountMatchForBI(key, count))
        return;
    const QStringList columns = G_controlWordColumnHeaders.value(key);
    const QStringList rows = G_controlWordRowHeaders.value(key);

    BIControlWordDialog dialog;
    dialog.setConnection(connectionManager(), connectionId(), dispatcher());
    auto* grid = new ExclusiveCheckTableModel(&dialog);
    grid->setHeaders(columns, stripHexSuffixes(rows));
    grid->setTableSize(rows.size(), columns.size());
    grid->setExceptions(hexSuffixSets(rows));
    const QList<Setting> settings = model->newSettingsGroup().settings();
    for (int r = 0; r < grid->rowCount() && firstRow + r < settings.size(); ++r)
        grid->setRowValue(r, int(truncated(settings.at(firstRow + r).value())));
    dialog.setModel(grid);
    dialog.view()->verticalHeader()->setMinimumSectionSize(50);
    dialog.resize(800, 600);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int r = 0; r < grid->rowCount(); ++r)
        writeNewValue(firstRow + r, quint32(grid->rowValue(r)));
}

void SettingViewWidget::onLED1(int row)
{
    const QList<Setting> settings = model->newSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const Setting s = settings.at(row);
    const QStringList headers = G_controlWordColumnHeadersForExtended.value(s.unit());

    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-led.png")));
    dialog.setWindowTitle(tr("LED Control Word"));
    auto* grid = new CheckTableModel(&dialog);
    QStringList shown;
    for (const QString& header : headers) {
        const QRegularExpressionMatch m = colourSuffix().match(header);
        shown << (m.hasMatch() ? header.left(m.capturedStart()) : header).trimmed();
    }
    grid->setHeaders(shown, { s.description() });
    grid->setTableSize(1, headers.size());
    grid->setRowValue(0, uint(truncated(s.value())));
    dialog.setModel(grid, 1);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
    auto* plain = new LEDDelegate(dialog.view());
    plain->setMode(1);
    auto* yellow = new LEDDelegate(dialog.view());
    yellow->setMode(1);
    yellow->setOnColor(Qt::yellow, tr("Yellow"));
    for (int c = 0; c < headers.size(); ++c) {
        const QRegularExpressionMatch m = colourSuffix().match(headers.at(c));
        // The colour name is tested case-sensitively, as the templates write it.
        const bool isYellow = m.hasMatch() && m.captured(1).contains(QLatin1Char('y'));
        dialog.view()->setItemDelegateForColumn(c, isYellow ? yellow : plain);
    }
    dialog.resize(800, 160);
    if (dialog.exec() != QDialog::Accepted)
        return;
    writeNewValue(row, quint32(grid->rowValue(0)));
}

void SettingViewWidget::onControlWord(int row)
{
    const QList<Setting> settings = model->newSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const Setting s = settings.at(row);
    if (s.unit().startsWith(QLatin1String("LED"))) {
        onControlWordInSummaryTable(s.unit());
        return;
    }
    const QStringList headers = G_controlWordColumnHeadersForExtended.value(s.unit());
    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-comm.png")));
    dialog.setWindowTitle(tr("Control Word"));
    auto* grid = new CheckTableModel(&dialog);
    grid->setHeaders(headers, { s.description() });
    grid->setTableSize(1, headers.size());
    grid->setRowValue(0, uint(truncated(s.value())));
    dialog.setModel(grid, 1);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
    dialog.resize(800, 160);
    if (dialog.exec() != QDialog::Accepted)
        return;
    writeNewValue(row, quint32(grid->rowValue(0)));
}

void SettingViewWidget::onControlWordInSummaryTable(const QString& unit)
{
    qDebug() << "Control Word Type:" << unit;
    const QVector<int> rows = getSettingRowsForUnit(unit);
    const QStringList headers = G_controlWordColumnHeadersForExtended.value(unit);
    const QList<Setting> settings = model->newSettingsGroup().settings();

    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-comm.png")));
    dialog.setWindowTitle(tr("Control Word"));
    auto* grid = new CheckTableModel(&dialog);
    grid->setHeaders(headers, getSettingRowsName(rows));
    grid->setTableSize(rows.size(), headers.size());
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) < 0 || rows.at(i) >= settings.size())
            break;
        grid->setRowValue(i, uint(truncated(settings.at(rows.at(i)).value())));
    }
    dialog.setModel(grid, 1);
    dialog.resize(800, 600);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < grid->rowCount() && i < rows.size(); ++i)
        writeNewValue(rows.at(i), quint32(grid->rowValue(i)));
}
#else
void SettingViewWidget::onBO() {}
void SettingViewWidget::onLED() {}
void SettingViewWidget::onFUNC() {}
void SettingViewWidget::onCOMM() {}
void SettingViewWidget::runColumnEditor(const QString&, const char*, const QString&) {}
void SettingViewWidget::onBI() {}
void SettingViewWidget::onLED1(int) {}
void SettingViewWidget::onControlWord(int) {}
void SettingViewWidget::onControlWordInSummaryTable(const QString&) {}
#endif
