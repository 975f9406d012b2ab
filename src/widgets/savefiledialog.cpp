#include "widgets/savefiledialog.h"

#include "widgets/screenfit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOption>
#include <QTreeView>

namespace {

// The suffixes a filter names: "PNG Image (*.png)" gives png, "Images (*.jpg *.jpeg)" jpg and jpeg.
QStringList filterSuffixes(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    QStringList suffixes;
    auto match = pattern.globalMatch(filter);
    while (match.hasNext())
        suffixes << match.next().captured(1);
    return suffixes;
}

} // namespace

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
    : QFileDialog(parent, caption, proposed, filter)
    , m_filters(filter)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

QString SaveFileDialog::withFilterSuffix(const QString& path, const QString& selectedFilter, const QString& filters)
{
    if (path.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString& suffix : filterSuffixes(filters + QStringLiteral(";;") + selectedFilter)) {
        if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive) && name.size() > suffix.size() + 1)
            return path;
    }
    const QStringList selected = filterSuffixes(selectedFilter.isEmpty() ? filters : selectedFilter);
    if (selected.isEmpty())
        return path;
    return path + QLatin1Char('.') + selected.first();
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    // An open dialog takes the name as the user chose it.
    if (acceptMode() == QFileDialog::AcceptSave && files.size() == 1 && !QFileInfo(files.first()).isDir()) {
        const QString fixed = withFilterSuffix(files.first(), selectedNameFilter(), m_filters);
        if (fixed != files.first()) {
            // selectFile leaves a name field that has the focus alone: the field is set as well.
            selectFile(fixed);
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(fixed);
        }
    }
    QFileDialog::accept();
}

void SaveFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    fitToContents();
}

void SaveFileDialog::fitToContents()
{
    // Only Qt's own dialog has these; a native one sizes itself.
    auto* files = findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    int wider = 0;
    if (files) {
        QHeaderView* header = files->header();
        for (int i = 0; i < header->count(); ++i) {
            const int needs = header->sectionSizeHint(i);
            if (!header->isSectionHidden(i) && header->sectionSize(i) < needs) {
                wider += needs - header->sectionSize(i);
                header->resizeSection(i, needs);
            }
        }
    }
    if (places && places->model() && places->model()->rowCount() > 0) {
        // Each place as high as its own name: a name in another script may need a pixel more than the
        // first one, whose height Qt gives them all.
        places->setUniformItemSizes(false);
        const int needs
            = places->sizeHintForColumn(0) + 2 * places->frameWidth() + places->verticalScrollBar()->sizeHint().width();
        if (places->width() < needs) {
            wider += needs - places->width();
            places->setMinimumWidth(needs);
            if (splitter && splitter->count() == 2) {
                const QList<int> sizes = splitter->sizes();
                splitter->setSizes({ needs, qMax(sizes.value(1), splitter->width() - needs) });
            }
        }
    }
    // As wide as the screen at most, the window manager's frame included.
    const int room = ScreenFit::room(this).width();
    if (wider > 0)
        resize(qMin(width() + wider, room), height());
    fitFileTypes(room);
    fitFolder(room);
    // Widened, it stays on the screen.
    ScreenFit::keepOnScreen(this);
}

void SaveFileDialog::fitFileTypes(int room)
{
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!types || !layout())
        return;
    // The layout shares out what the dialog gains among its columns: it widens until the longest type
    // has its room, at most to the screen's width.
    for (int pass = 0; pass < 4; ++pass) {
        layout()->activate();
        const int missing = types->sizeHint().width() - types->width();
        if (missing <= 0)
            return;
        if (width() + missing > room && placeButtonsBelow())
            continue;
        if (width() >= room)
            return;
        resize(qMin(width() + missing, room), height());
    }
}

void SaveFileDialog::fitFolder(int room)
{
    auto* folder = findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    if (!folder || !layout())
        return;
    layout()->activate();
    QStyleOptionComboBox option;
    option.initFrom(folder);
    option.editable = folder->isEditable();
    option.iconSize = folder->iconSize();
    option.subControls = QStyle::SC_All;
    const QRect field
        = folder->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, folder);
    const int needs = folder->fontMetrics().horizontalAdvance(folder->currentText()) + folder->iconSize().width() + 4;
    const int missing = qMin(needs - field.width(), room - width());
    // The combo box does not take what the dialog gains: it is made wider, and the dialog with it.
    if (missing > 0)
        folder->setMinimumWidth(folder->width() + missing);
}

bool SaveFileDialog::placeButtonsBelow()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!grid || !buttons || !name || !types || buttons->orientation() == Qt::Horizontal)
        return false;
    struct Cell
    {
        int row = -1;
        int column = -1;
        int rows = 0;
        int columns = 0;
    };
    const auto cellOf = [grid](QWidget* w) {
        Cell cell;
        const int at = grid->indexOf(w);
        if (at >= 0)
            grid->getItemPosition(at, &cell.row, &cell.column, &cell.rows, &cell.columns);
        return cell;
    };
    const Cell nameCell = cellOf(name);
    const Cell typesCell = cellOf(types);
    if (nameCell.row < 0 || typesCell.row < 0)
        return false;
    const int columns = grid->columnCount();
    const int below = grid->rowCount();
    // The name and the types take the buttons' column; the buttons a row of their own below them.
    grid->removeWidget(buttons);
    grid->removeWidget(name);
    grid->removeWidget(types);
    grid->addWidget(name, nameCell.row, nameCell.column, 1, columns - nameCell.column);
    grid->addWidget(types, typesCell.row, typesCell.column, 1, columns - typesCell.column);
    buttons->setOrientation(Qt::Horizontal);
    grid->addWidget(buttons, below, 0, 1, columns);
    // Spanning two columns, the fields no longer tell the layout to give them what the dialog gains.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, c == typesCell.column ? 1 : 0);
    return true;
}

QString SaveFileDialog::getSaveFileName(QWidget* parent,
    const QString& caption,
    const QString& proposed,
    const QString& filter,
    QFileDialog::Options options)
{
    SaveFileDialog dialog(parent, caption, proposed, filter);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // A native dialog closes without passing through accept(): the suffix is added here then.
    return withFilterSuffix(dialog.selectedFiles().value(0), dialog.selectedNameFilter(), filter);
}
