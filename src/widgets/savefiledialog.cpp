#include "widgets/savefiledialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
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
    if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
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
    // The filters are read whole, with their suffixes.
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        wider = qMax(wider, types->sizeHint().width() - types->width());
    if (wider > 0) {
        const int room = screen() ? screen()->availableGeometry().width() : width() + wider;
        resize(qMin(width() + wider, room), height());
    }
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
