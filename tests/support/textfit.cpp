/*
 * Measures widgets against their fonts and each other and describes each misfit in a line of text.
 * cutTexts passes the root and its shown descendants to checkOne, which picks a measurement by
 * widget class; overlaps compares the children that one parent's layouts place. The checks append
 * to a list handed down to them and leave the widgets unchanged. They use current geometry, so the
 * root must have its final size and layout beforehand.
 */
#include "support/textfit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace {

QString where(const QWidget* widget)
{
    const QString name = widget->objectName().isEmpty() ? QString() : QLatin1Char('#') + widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + name;
}

QString plain(QString text)
{
    // Mnemonics are drawn as an underline, not as a character.
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

QString describe(const QWidget* widget, const QString& text, const QSize& needed, const QSize& has)
{
    return QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
        .arg(where(widget), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(has.width())
        .arg(has.height());
}

bool shown(const QWidget* widget, const QWidget* root)
{
    // The root counts as shown even while it is hidden itself. For the others, isVisibleTo asks
    // whether they would appear if the root did.
    return widget == root || widget->isVisibleTo(root);
}

void checkLabel(const QLabel* label, QStringList& faults)
{
    // Rich text is left out because plain font metrics would measure its tags as characters, and a
    // label holding a picture shows no text.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap(Qt::ReturnByValue).isNull())
        return;
    const QString text = label->textFormat() == Qt::PlainText ? label->text() : plain(label->text());
    const QRect room
        = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    QSize needed;
    if (label->wordWrap()) {
        // Wrapped text adapts to the width, so only its height can be too small. heightForWidth
        // already includes the margins, hence the comparison with the whole label and not with
        // room. Three lines of 16 need 48, so a label 32 high is reported.
        needed = QSize(0, label->heightForWidth(label->width()));
        if (needed.height() <= label->height())
            return;
        needed.setWidth(label->width());
        faults << describe(label, text, needed, label->size());
        return;
    }
    // size() honours line breaks, so the width is that of the longest line.
    needed = metrics.size(Qt::TextShowMnemonic, text);
    if (needed.width() > room.width() || metrics.height() > room.height())
        faults << describe(label, text, needed, room.size());
}

void checkButton(const QAbstractButton* button, QStringList& faults)
{
    const QString text = plain(button->text());
    if (text.isEmpty())
        return;
    const QFontMetrics metrics = button->fontMetrics();
    QSize needed(metrics.horizontalAdvance(text), metrics.height());
    // An icon above the text adds to the height, otherwise to the width with a gap of 4. Text of
    // 50 x 15 with a 16 x 16 icon needs 50 x 31 with the icon on top and 70 x 15 beside it. A
    // text-only tool button draws no icon, so nothing is added.
    if (!button->icon().isNull()) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            needed = QSize(
                qMax(needed.width(), button->iconSize().width()), needed.height() + button->iconSize().height());
        else if (!tool || tool->toolButtonStyle() != Qt::ToolButtonTextOnly)
            needed.rwidth() += button->iconSize().width() + 4;
    }
    // The whole button is available here; the style's frame and padding are not deducted.
    if (needed.width() > button->width() || needed.height() > button->height())
        faults << describe(button, text, needed, button->size());
}

void checkGroup(const QGroupBox* box, QStringList& faults)
{
    const QString text = plain(box->title());
    const QFontMetrics metrics = box->fontMetrics();
    // A checkable box also draws an indicator before its title, estimated from the font: at a
    // height of 16 it adds 24.
    const int width = metrics.horizontalAdvance(text) + (box->isCheckable() ? metrics.height() + 8 : 0);
    if (!text.isEmpty() && width > box->width())
        faults << describe(box, text, QSize(width, metrics.height()), box->size());
}

void checkTabs(const QTabBar* bar, QStringList& faults)
{
    const QFontMetrics metrics = bar->fontMetrics();
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = plain(bar->tabText(i));
        int width = metrics.horizontalAdvance(text);
        if (!bar->tabIcon(i).isNull())
            width += bar->iconSize().width() + 4;
        // Each tab is measured against its own rectangle, so one bar can give several lines.
        const QRect rect = bar->tabRect(i);
        if (width > rect.width() || metrics.height() > rect.height())
            faults << describe(bar, text, QSize(width, metrics.height()), rect.size());
    }
}

void checkHeader(const QHeaderView* header, QStringList& faults)
{
    const QAbstractItemModel* model = header->model();
    if (!model)
        return;
    const QFontMetrics metrics = header->fontMetrics();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int visibleEnd = header->orientation() == Qt::Horizontal ? header->width() : header->height();
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const int start = header->sectionViewportPosition(logical);
        // Positions are relative to the viewport. With 300 visible, a section starting at 300 is
        // skipped, and so is one of size 80 at -80. One at -79 still shows a pixel and is judged
        // by its full size.
        if (start >= visibleEnd || start + header->sectionSize(logical) <= 0)
            continue; // scrolled away, not cut
        const QString text = model->headerData(logical, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        // The style's margin is added on both sides of the width; the height stays that of the
        // text alone.
        const QSize needed = metrics.size(0, text) + QSize(2 * margin, 0);
        const int has = header->sectionSize(logical);
        // Only the direction in which sections are sized is tested: width in a horizontal header,
        // height in a vertical one.
        const bool cut = header->orientation() == Qt::Horizontal ? needed.width() > has : needed.height() > has;
        if (cut)
            faults << describe(header, text, needed,
                header->orientation() == Qt::Horizontal ? QSize(has, header->height()) : QSize(header->width(), has));
    }
}

void checkCells(const QAbstractItemView* view, QStringList& faults)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QRect viewport = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect rect = view->visualRect(index);
            // Hidden cells have an empty rectangle. A cell with a widget of its own is left to
            // that widget's check, which cutTexts reaches through the view's children.
            if (rect.isEmpty() || !viewport.intersects(rect) || view->indexWidget(index))
                continue;
            const QString text = index.data().toString();
            if (text.isEmpty())
                continue;
            // The hint comes from the delegate and so covers its margins and any icon. Only its
            // width is compared; for the height one line of the font is enough, so a row lower
            // than the hint is not a fault by itself.
            const QSize needed = view->sizeHintForIndex(index);
            if (needed.width() > rect.width() || view->fontMetrics().height() > rect.height())
                faults << describe(view, text, needed, rect.size());
        }
    }
}

void checkOne(const QWidget* widget, QStringList& faults)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        checkLabel(label, faults);
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        checkButton(button, faults);
    else if (auto* box = qobject_cast<const QGroupBox*>(widget))
        checkGroup(box, faults);
    else if (auto* bar = qobject_cast<const QTabBar*>(widget))
        checkTabs(bar, faults);
    else if (auto* header = qobject_cast<const QHeaderView*>(widget))
        checkHeader(header, faults);
    // A header is itself an item view, so it is excluded here; otherwise its model's cells would
    // be measured against it as well.
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget); view && !qobject_cast<const QHeaderView*>(widget))
        checkCells(view, faults);
}

} // namespace

namespace TextFit {

QStringList cutTexts(const QWidget* root)
{
    QStringList faults;
    checkOne(root, faults);
    const auto children = root->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (shown(child, root) && !child->isWindow())
            checkOne(child, faults);
    }
    return faults;
}

QStringList overlaps(const QWidget* root)
{
    QStringList faults;
    // The root is listed unconditionally; whether it has a layout is asked again below.
    QList<const QWidget*> parents { root };
    const auto children = root->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (shown(child, root) && !child->isWindow() && child->layout())
            parents << child;
    }
    for (const QWidget* parent : parents) {
        QList<const QWidget*> laidOut;
        const auto own = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget* child : own) {
            // indexOf gives -1 for a widget the layout does not hold directly. Children that no
            // layout places are never compared.
            if (child->isVisibleTo(root) && !child->isWindow() && parent->layout()
                && parent->layout()->indexOf(const_cast<QWidget*>(child)) >= 0)
                laidOut << child;
        }
        // Widgets in nested layouts belong to the same parent widget and are its children too.
        for (const QWidget* child : own) {
            if (child->isVisibleTo(root) && !child->isWindow() && !laidOut.contains(child) && parent->layout()) {
                const QLayout* top = parent->layout();
                // The search is recursive, so a layout nested at any depth is found; one match is
                // enough.
                for (QLayout* sub : top->findChildren<QLayout*>()) {
                    if (sub->indexOf(const_cast<QWidget*>(child)) >= 0) {
                        laidOut << child;
                        break;
                    }
                }
            }
        }
        for (int i = 0; i < laidOut.size(); ++i) {
            for (int j = i + 1; j < laidOut.size(); ++j) {
                // Siblings share their parent's coordinates, so their rectangles can be
                // intersected directly. Starting j after i compares each pair once.
                const QRect overlap = laidOut[i]->geometry() & laidOut[j]->geometry();
                // One pixel of overlap is tolerated in either direction: 1 x 20 passes, 2 x 20 is
                // reported.
                if (overlap.width() > 1 && overlap.height() > 1)
                    faults << QStringLiteral("%1 and %2 overlap by %3 x %4")
                                  .arg(where(laidOut[i]), where(laidOut[j]))
                                  .arg(overlap.width())
                                  .arg(overlap.height());
            }
        }
    }
    return faults;
}

QStringList faults(const QWidget* root)
{
    return cutTexts(root) + overlaps(root);
}

} // namespace TextFit
