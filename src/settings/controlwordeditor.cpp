/*
 * Opens a check-grid dialog for the control words behind a settings row and, on acceptance, merges
 * the edited bits into the new values. onClickNewValueAtRow picks the editor by the setting's
 * unit: whole tables for the fixed units, a single word or a table of all rows of one unit for the
 * rest. Each editor fills a grid model from newValueAt, runs the dialog, and passes each word to
 * writeEditedBits with a mask of the bits the grid could change. Units are looked up in
 * settingsGroup() while values come from newSettingsGroup(), so both lists must have the same row
 * order.
 */
#include "controlwordeditor.h"

#include "bicontrolworddialog.h"
#include "checktablemodel.h"
#include "checktableview.h"
#include "commoncontrolworddialog.h"
#include "controlwordbits.h"
#include "device/devicetemplate.h"
#include "exclusivechecktablemodel.h"
#include "leddelegate.h"
#include "settingsgroupmodel.h"
#include "widgets/autoclosedialog.h"
#include "widgets/columnfit.h"
#include "widgets/screenfit.h"

#include <QDebug>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>

#include <cmath>
#include <limits>

namespace {

constexpr int kWordBits = 16;
// A check cell keeps room for its 16-pixel icon and the click around it.
constexpr int kNarrowestCell = 40;
// A grid row packs at most this many columns into its word.
constexpr int kRowWordBits = 32;

// Rounds up to whole words: 16 bits take 1 word and 17 take 2. Zero bits also give 1, because the
// division truncates toward zero.
int wordsFor(int bits)
{
    return (bits - 1) / kWordBits + 1;
}

// The dialog at its starting size, or larger where its grid needs it, within the screen: a grid
// wider than the screen scrolls.
// What the table needs to show every header and cell without scrolling.
QSize tableContentSize(QTableView* table)
{
    const int frame = 2 * table->frameWidth();
    QHeaderView* across = table->horizontalHeader();
    QHeaderView* down = table->verticalHeader();
    const int headerWidth = down->isHidden() ? 0 : down->sizeHint().width();
    const int headerHeight = across->isHidden() ? 0 : across->sizeHint().height();
    return QSize(frame + headerWidth + across->length(), frame + headerHeight + down->length());
}

// Call this after the model, headers, section modes and delegates are set, because it measures the
// finished grid. The starting size is a lower limit: a grid that needs 740 by 500 with a start of
// 800 by 600 asks for 800 by 600, and ScreenFit::fit gets that as the wanted size.
void fitDialog(QDialog& dialog, CheckTableView* view, const QSize& start)
{
    QHeaderView* across = view->horizontalHeader();
    for (int c = 0; c < across->count(); ++c) {
        if (across->sectionResizeMode(c) == QHeaderView::ResizeToContents) {
            // Brings the section widths up to date before length() is read; one call covers all
            // sections, hence the break.
            across->resizeSections(QHeaderView::ResizeToContents);
            break;
        }
    }
    QLayout* layout = dialog.layout();
    // What the layout needs around the view, such as margins and buttons, never counted as
    // negative.
    const QSize chrome = layout ? (layout->sizeHint() - view->sizeHint()).expandedTo(QSize(0, 0)) : QSize();
    // Room for a scroll bar, should the screen be too small for every row.
    const QSize bar(view->verticalScrollBar()->sizeHint().width(), view->horizontalScrollBar()->sizeHint().height());
    QSize wanted = tableContentSize(view) + chrome + bar;
    const int room = ScreenFit::room(&dialog).width();
    if (wanted.width() > room) {
        // Too wide for the screen at the columns' starting width: each column as narrow as its
        // header lets it be, so that every bit is in view where it can be.
        for (int c = 0; c < across->count(); ++c) {
            const int narrow = qMax(kNarrowestCell, ColumnFit::contentWidth(view, c));
            // Columns are only ever narrowed here, and those that follow their contents are left
            // alone because the header sets their width itself.
            if (across->sectionResizeMode(c) != QHeaderView::ResizeToContents && narrow < view->columnWidth(c))
                view->setColumnWidth(c, narrow);
        }
        // Measured again, since the narrowed columns have changed the header's length.
        wanted = tableContentSize(view) + chrome + bar;
    }
    ScreenFit::fit(&dialog, wanted.expandedTo(start));
}

// Asks through the role because isCheckable is protected; this also lets one helper serve both
// kinds of grid model.
bool cellCheckable(const QAbstractItemModel* grid, int row, int column)
{
    return grid->index(row, column).data(CheckGridModel::CheckableRole).toBool();
}

// The bits of a grid row's word that a cell lets the user change: packed columns (the first
// `packed`) map column i to bit packed - 1 - i, and only bits 0 to 31 are in the word.
qint64 editableRowBits(const QAbstractItemModel* grid, int row, int packed)
{
    qint64 bits = 0;
    const int columns = qMin(packed, grid->columnCount());
    for (int i = 0; i < columns; ++i) {
        // With packed = 8, column 0 is bit 7 and column 7 is bit 0. With packed = 40, columns 0 to
        // 7 would be bits 39 to 32 and are left out, so column 8 supplies bit 31.
        const int position = packed - 1 - i;
        if (position < kRowWordBits && cellCheckable(grid, row, i))
            bits |= qint64(1) << position;
    }
    return bits;
}

// The bits of word `word` of a column-oriented column that a cell lets the user change: bit b is
// row 16 word + b.
qint64 editableColumnBits(const QAbstractItemModel* grid, int column, int word)
{
    qint64 bits = 0;
    for (int b = 0; b < kWordBits; ++b) {
        const int row = kWordBits * word + b;
        // The last word may reach past the table: with 20 rows, word 1 covers rows 16 to 19 only,
        // so at most bits 0 to 3 are set.
        if (row < grid->rowCount() && cellCheckable(grid, row, column))
            bits |= qint64(1) << b;
    }
    return bits;
}

} // namespace

// The host is both the QObject parent, which deletes this editor, and the parent widget of the
// dialogs it opens.
ControlWordEditor::ControlWordEditor(SettingsGroupModel* model, QWidget* host)
    : QObject(host)
    , m_model(model)
    , m_host(host)
{
}

// The values are only stored here and handed to the BI dialog when onBI opens it, so a dialog
// already open does not see a later call.
void ControlWordEditor::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

// Returns the pending value as an integer, dropping any fraction toward zero. A missing row, NaN
// or a magnitude from 9.0e18 up reads as 0, because converting a double beyond the qint64 range is
// undefined behaviour.
qint64 ControlWordEditor::newValueAt(int row) const
{
    const QList<Setting> settings = m_model->newSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return 0;
    const double value = settings.at(row).value();
    if (std::isnan(value) || std::fabs(value) >= 9.0e18)
        return 0;
    return qint64(value);
}

void ControlWordEditor::writeNewValue(int row, qint64 value)
{
    // A value that fits an int is passed as int, a larger one as 64-bit: 2147483648, which is bit
    // 31 alone, already takes the second form.
    const QVariant number = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
        ? QVariant(int(value))
        : QVariant(qlonglong(value));
    m_model->setData(m_model->index(row, SettingsGroupModel::NewValueColumn), number, Qt::EditRole);
}

void ControlWordEditor::writeEditedBits(int row, qint64 editable, qint64 edited)
{
    // Only the bits the grid let the user change are taken from it: bits beyond the table, in cells
    // that cannot be checked, or of a value out of range stay as they were, and an untouched word is
    // not written at all (its value stays exactly as typed or uploaded).
    const qint64 before = newValueAt(row);
    // With before 0x10F, editable 0xFF and edited 0x3C, bit 8 is kept and the low byte replaced,
    // giving 0x13C. A mask of 0 leaves the word unchanged whatever the grid returned.
    const qint64 after = (before & ~editable) | (edited & editable);
    if (after != before)
        writeNewValue(row, after);
}

void ControlWordEditor::showCountMismatch()
{
    AutoCloseDialog box(tr("Error"), tr("The number of control words does not match."),
        QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), m_host);
    // Blocks until the box closes, so the checks that call this return false only after the
    // message is gone.
    box.exec();
}

int ControlWordEditor::getControlWordColumnCount(const QString& unit)
{
    const auto entry = G_controlWordColumnHeaders.constFind(unit);
    return entry == G_controlWordColumnHeaders.constEnd() ? 0 : entry.value().size();
}

// The number of words in one column follows from the number of rows, hence the lookup in the row
// headers. A unit without an entry gives 0.
int ControlWordEditor::getControlWordCountForColumn(const QString& unit)
{
    const auto entry = G_controlWordRowHeaders.constFind(unit);
    return entry == G_controlWordRowHeaders.constEnd() ? 0 : wordsFor(entry.value().size());
}

int ControlWordEditor::getControlWordRowCount(const QString& unit)
{
    const auto entry = G_controlWordRowHeaders.constFind(unit);
    return entry == G_controlWordRowHeaders.constEnd() ? 0 : entry.value().size();
}

// The mirror case for tables stored by row: the column headers decide how many words a row takes.
int ControlWordEditor::getControlWordCountForRow(const QString& unit)
{
    const auto entry = G_controlWordColumnHeaders.constFind(unit);
    return entry == G_controlWordColumnHeaders.constEnd() ? 0 : wordsFor(entry.value().size());
}

bool ControlWordEditor::isControlWordCountMatch(const QString& unit, int settingCount)
{
    qDebug() << "Column Count" << getControlWordColumnCount(unit);
    qDebug() << "Control Word Count" << getControlWordCountForColumn(unit);
    // A table of 10 columns and 20 rows takes 2 words per column, so exactly 20 settings must
    // carry the unit. An unknown unit yields 0 and fails for any positive count.
    if (settingCount == getControlWordColumnCount(unit) * getControlWordCountForColumn(unit))
        return true;
    showCountMismatch();
    return false;
}

bool ControlWordEditor::isControlWordCountMatchForBI(const QString& unit, int settingCount)
{
    qDebug() << "Row Count" << getControlWordRowCount(unit);
    qDebug() << "Control Word Count" << getControlWordCountForRow(unit);
    if (settingCount == getControlWordRowCount(unit) * getControlWordCountForRow(unit))
        return true;
    showCountMismatch();
    return false;
}

bool ControlWordEditor::keyRowsConsecutive(const QString& unit, int firstRow, int count)
{
    const QVector<int> rows = getSettingRowsForUnit(unit);
    // The rows come in ascending order without duplicates, so the count and the last row together
    // prove there is no gap: rows 5, 6 and 8 have the right count, but the last should be 7. The
    // count must be above 0, because last() needs a non-empty list; the callers ensure this
    // through getSettingRangeForUnit.
    if (rows.size() == count && rows.last() == firstRow + count - 1)
        return true;
    // Words addressed from the first row would land in settings of other units.
    qWarning() << "Control words of" << unit << "are not consecutive in the table:" << rows;
    showCountMismatch();
    return false;
}

// Counts every setting of the unit, including those after a gap, so firstRow and count describe a
// continuous range only once keyRowsConsecutive has confirmed it. Without a match firstRow is -1
// and the result is false.
bool ControlWordEditor::getSettingRangeForUnit(const QString& unit, int& firstRow, int& count) const
{
    firstRow = -1;
    count = 0;
    const QList<Setting> settings = m_model->settingsGroup().settings();
    for (int row = 0; row < settings.size(); ++row) {
        if (settings.at(row).unit() != unit)
            continue;
        if (firstRow < 0)
            firstRow = row;
        ++count;
    }
    return count > 0;
}

QVector<int> ControlWordEditor::getSettingRowsForUnit(const QString& unit) const
{
    QVector<int> rows;
    const QList<Setting> settings = m_model->settingsGroup().settings();
    for (int row = 0; row < settings.size(); ++row) {
        if (settings.at(row).unit() == unit)
            rows << row;
    }
    return rows;
}

QStringList ControlWordEditor::getSettingRowsName(const QVector<int>& rows) const
{
    QStringList names;
    const QList<Setting> settings = m_model->settingsGroup().settings();
    for (int row : rows) {
        // Rows outside the list are dropped, so the result can be shorter than the input and its
        // positions then no longer match.
        if (row >= 0 && row < settings.size())
            names << settings.at(row).description();
    }
    return names;
}

QHash<int, QSet<int>> ControlWordEditor::getCheckedCellIndexForColumn(const QString& unit) const
{
    QHash<int, QSet<int>> checked;
    int firstRow = -1;
    int count = 0;
    const int words = getControlWordCountForColumn(unit);
    // The test for words below 1 also protects the loop, which would never advance with a step of
    // 0.
    if (!getSettingRangeForUnit(unit, firstRow, count) || words < 1)
        return checked;
    // Each step covers one grid column: with firstRow 10, 2 words and 6 settings, columns 0, 1 and
    // 2 start at rows 10, 12 and 14. The inner bound lets a last, incomplete group supply fewer
    // words.
    for (int start = firstRow, column = 0; start < firstRow + count; start += words, ++column) {
        QList<qint64> column_words;
        for (int j = 0; j < words && start + j < firstRow + count; ++j)
            column_words << newValueAt(start + j);
        checked.insert(column, ControlWordBits::rowsOfColumnWords(column_words));
    }
    return checked;
}

// The keys are settings rows and the sets hold bit positions, not grid columns; bit 0 is the
// lowest bit of the word.
QHash<int, QSet<int>> ControlWordEditor::getCheckedCellIndexForRow(const QVector<int>& rows) const
{
    QHash<int, QSet<int>> checked;
    for (int row : rows)
        checked.insert(row, ControlWordBits::bitsOfHex(QString::number(newValueAt(row), 16)));
    return checked;
}

void ControlWordEditor::onClickNewValueAtRow(int row)
{
    qDebug() << "Bitmask button clicked at row:" << row;
    const QList<Setting> settings = m_model->settingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    // The units are compared exactly. BI, BO, LED, FUNC and COMM open the table of the whole unit,
    // so the clicked row no longer matters, while LED1 edits just that row. Other units starting
    // with LED, such as LED2, reach the summary table through onControlWord.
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

void ControlWordEditor::onBO()
{
    editColumnTable(QStringLiteral("BO"), ":/icon/word-bo.png", tr("BO Control Word"));
}

void ControlWordEditor::onLED()
{
    editColumnTable(QStringLiteral("LED"), ":/icon/word-led.png", tr("LED Control Word"));
}

void ControlWordEditor::onFUNC()
{
    editColumnTable(QStringLiteral("FUNC"), ":/icon/word-func.png", tr("FUNC Control Word"));
}

void ControlWordEditor::onCOMM()
{
    editColumnTable(QStringLiteral("COMM"), ":/icon/word-comm.png", tr("COMM Control Word"));
}

// The key serves as the unit to search for and as the key of both header tables. A column's words
// lie one after another in the settings, so reading and writing must use the same position,
// firstRow + c * words + j.
void ControlWordEditor::editColumnTable(const QString& key, const char* icon, const QString& title)
{
    qDebug() << "Control Word Type:" << key;
    int firstRow = -1;
    int count = 0;
    if (!getSettingRangeForUnit(key, firstRow, count))
        return;
    // The count is checked first and the second test is skipped when it fails, so the user sees a
    // single message.
    if (!isControlWordCountMatch(key, count) || !keyRowsConsecutive(key, firstRow, count))
        return;
    const QStringList columnHeaders = G_controlWordColumnHeaders.value(key);
    const QStringList rowHeaders = G_controlWordRowHeaders.value(key);
    const int words = getControlWordCountForColumn(key);

    CommonControlWordDialog dialog(m_host);
    dialog.setWindowIcon(QIcon(QString::fromLatin1(icon)));
    dialog.setWindowTitle(title);
    // The dialog owns the model, which therefore lives until the function returns and can still be
    // read after exec().
    auto* model = new CheckTableModel(&dialog);
    model->setHeaders(ControlWordBits::stripHexSuffixes(columnHeaders), rowHeaders);
    // The size must be set before permissions and checks, because setTableSize makes every cell
    // checkable and unchecked again.
    model->setTableSize(rowHeaders.size(), columnHeaders.size());
    // Taken from the raw headers, since the model received them without their suffixes. Columns
    // without a suffix have no entry and stay fully checkable.
    const QHash<int, QSet<int>> allowed = ControlWordBits::hexSuffixSets(columnHeaders);
    for (auto it = allowed.constBegin(); it != allowed.constEnd(); ++it)
        model->setCheckableRows(it.key(), QVector<int>(it.value().begin(), it.value().end()));
    const QHash<int, QSet<int>> checked = getCheckedCellIndexForColumn(key);
    for (auto it = checked.constBegin(); it != checked.constEnd(); ++it)
        model->setCheckedRows(it.key(), it.value());
    dialog.setModel(model, 0);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (key == QLatin1String("LED")) {
        dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
        // A row delegate takes precedence over the view's own delegate, so only row 0 is drawn
        // differently.
        dialog.view()->setItemDelegateForRow(0, new LEDDelegate(dialog.view()));
    }
    fitDialog(dialog, dialog.view(), QSize(800, 600));
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        // For firstRow 10, 2 words per column, c = 3 and j = 1, the target is row 17. The mask
        // comes from the same grid cells, so a locked cell keeps its stored bit even though the
        // grid shows it.
        const QList<uint> columnWords = ControlWordBits::columnWords(model->checkedRows(c), words);
        for (int j = 0; j < words; ++j)
            writeEditedBits(firstRow + c * words + j, editableColumnBits(model, c, j),
                j < columnWords.size() ? columnWords.at(j) : 0);
    }
}

// Here the orientation is turned round: each grid row is one setting, and the hex suffixes sit on
// the row headers instead of the column headers.
void ControlWordEditor::onBI()
{
    const QString key = QStringLiteral("BI");
    qDebug() << "Control Word Type:" << key;
    int firstRow = -1;
    int count = 0;
    if (!getSettingRangeForUnit(key, firstRow, count))
        return;
    if (!isControlWordCountMatchForBI(key, count) || !keyRowsConsecutive(key, firstRow, count))
        return;
    const QStringList columnHeaders = G_controlWordColumnHeaders.value(key);
    const QStringList rowHeaders = G_controlWordRowHeaders.value(key);

    BIControlWordDialog dialog(m_host);
    dialog.setConnection(m_manager, m_connectionId, m_dispatcher);
    auto* model = new ExclusiveCheckTableModel(&dialog);
    model->setHeaders(columnHeaders, ControlWordBits::stripHexSuffixes(rowHeaders));
    model->setTableSize(rowHeaders.size(), columnHeaders.size());
    model->setExceptions(ControlWordBits::hexSuffixSets(rowHeaders));
    // The cast keeps the low 32 bits for the grid; higher bits are not lost, as the mask used for
    // writing never covers them.
    for (int r = 0; r < model->rowCount(); ++r)
        model->setRowValue(r, int(newValueAt(firstRow + r)));
    dialog.setModel(model);
    dialog.view()->verticalHeader()->setMinimumSectionSize(50);
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        columns << c;
    // Done before fitDialog, which measures these widths and may narrow the columns again on a
    // small screen.
    ColumnFit::widenToContents(dialog.view(), columns);
    fitDialog(dialog, dialog.view(), QSize(800, 600));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The mask counts bits from the full column count, unlike the editors based on
    // CheckTableModel, which limit it to 32. quint32 keeps bit 31 from spreading as a sign into
    // the upper half.
    for (int r = 0; r < model->rowCount(); ++r)
        writeEditedBits(firstRow + r, editableRowBits(model, r, model->columnCount()), quint32(model->rowValue(r)));
}

// Edits one setting as a single grid row. A unit without extended headers gives a grid with no
// columns, so the mask is 0 and nothing is written.
void ControlWordEditor::onLED1(int row)
{
    const QList<Setting> settings = m_model->newSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const Setting s = settings.at(row);
    const QStringList headers = G_controlWordColumnHeadersForExtended.value(s.unit());

    CommonControlWordDialog dialog(m_host);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-led.png")));
    dialog.setWindowTitle(tr("LED Control Word"));
    auto* model = new CheckTableModel(&dialog);
    QStringList columnHeaders;
    for (const QString& header : headers)
        columnHeaders << ControlWordBits::stripColourSuffix(header);
    model->setHeaders(columnHeaders, { s.description() });
    model->setTableSize(1, headers.size());
    // Needs the size set above: while the table has no row 0, setRowValue returns without storing
    // anything.
    model->setRowValue(0, uint(newValueAt(row)));
    dialog.setModel(model, 1);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
    // Two delegates are shared by all columns; the view does not take ownership of a column
    // delegate, so they are parented to it.
    auto* standard = new LEDDelegate(dialog.view());
    standard->setMode(1);
    auto* yellow = new LEDDelegate(dialog.view());
    yellow->setMode(1);
    yellow->setOnColor(Qt::yellow, tr("Yellow"));
    for (int c = 0; c < headers.size(); ++c) {
        // Case-sensitive, as the templates write it: "yellow" picks the yellow LED, "Yellow" does not.
        const bool isYellow = ControlWordBits::colourSuffix(headers.at(c)).contains(QLatin1Char('y'));
        dialog.view()->setItemDelegateForColumn(c, isYellow ? yellow : standard);
    }
    fitDialog(dialog, dialog.view(), QSize(800, 160));
    // With 8 columns the mask covers bits 7 to 0; with 40 it stops at 32 columns, column 0 being
    // bit 31, as in the row word of the model.
    if (dialog.exec() == QDialog::Accepted)
        writeEditedBits(
            row, editableRowBits(model, 0, qMin(model->columnCount(), kRowWordBits)), quint32(model->rowValue(0)));
}

void ControlWordEditor::onControlWord(int row)
{
    const QList<Setting> settings = m_model->newSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const Setting s = settings.at(row);
    // LED1 from a click never gets here, because onClickNewValueAtRow handles it first; a direct
    // call with such a row would open the summary table.
    if (s.unit().startsWith(QLatin1String("LED"))) {
        onControlWordInSummaryTable(s.unit());
        return;
    }
    const QStringList headers = G_controlWordColumnHeadersForExtended.value(s.unit());
    CommonControlWordDialog dialog(m_host);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-comm.png")));
    dialog.setWindowTitle(tr("Control Word"));
    auto* model = new CheckTableModel(&dialog);
    model->setHeaders(headers, { s.description() });
    model->setTableSize(1, headers.size());
    model->setRowValue(0, uint(newValueAt(row)));
    dialog.setModel(model, 1);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
    fitDialog(dialog, dialog.view(), QSize(800, 160));
    if (dialog.exec() == QDialog::Accepted)
        writeEditedBits(
            row, editableRowBits(model, 0, qMin(model->columnCount(), kRowWordBits)), quint32(model->rowValue(0)));
}

// Shows every setting of the unit as one grid row. Each grid row goes through the rows list to its
// setting, so the settings may be scattered and no consecutive-row check is needed.
void ControlWordEditor::onControlWordInSummaryTable(const QString& unit)
{
    qDebug() << "Control Word Type:" << unit;
    const QVector<int> rows = getSettingRowsForUnit(unit);
    const QStringList headers = G_controlWordColumnHeadersForExtended.value(unit);
    CommonControlWordDialog dialog(m_host);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-comm.png")));
    dialog.setWindowTitle(tr("Control Word"));
    auto* model = new CheckTableModel(&dialog);
    model->setHeaders(headers, getSettingRowsName(rows));
    model->setTableSize(rows.size(), headers.size());
    const int tableRows = m_model->rowCount();
    for (int i = 0; i < rows.size(); ++i) {
        // The rows ascend, so once one lies beyond the table all later ones do too.
        if (rows.at(i) < 0 || rows.at(i) >= tableRows)
            break;
        model->setRowValue(i, uint(newValueAt(rows.at(i))));
    }
    dialog.setModel(model, 1);
    // The columns do not follow their contents here, so fitDialog can narrow them when the grid is
    // wider than the screen.
    fitDialog(dialog, dialog.view(), QSize(800, 600));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Grid row i belongs to setting rows.at(i), not to an offset from the first row: for rows 4
    // and 9, grid row 1 is written to setting 9.
    for (int i = 0; i < model->rowCount(); ++i)
        writeEditedBits(rows.at(i), editableRowBits(model, i, qMin(model->columnCount(), kRowWordBits)),
            quint32(model->rowValue(i)));
}
