#include "support/fitcheck.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextItem>
#include <QToolButton>
#include <QtDebug>

namespace {

// The size hints Qt computes from the font but keeps protected: what a tab, a header section and a
// group box need, and the options a view paints its cells with. They are called through a pointer to
// the member, which these classes name in public: a widget is never cast to one of them, which it is
// not (undefined behaviour, which the sanitizer build stops at).
struct TabBarHints : QTabBar
{
    using QTabBar::tabSizeHint;
};
struct HeaderHints : QHeaderView
{
    using QHeaderView::sectionSizeFromContents;
};
struct ViewOptions : QAbstractItemView
{
    using QAbstractItemView::viewOptions;
};
struct GroupBoxOptions : QGroupBox
{
    using QGroupBox::initStyleOption;
};
struct PushButtonOptions : QPushButton
{
    using QPushButton::initStyleOption;
};
struct CheckBoxOptions : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct RadioButtonOptions : QRadioButton
{
    using QRadioButton::initStyleOption;
};
struct ComboBoxOptions : QComboBox
{
    using QComboBox::initStyleOption;
};

QString sizeText(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString describe(const QWidget* w, const QString& text = QString())
{
    QString path;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            path = p->objectName();
            break;
        }
    }
    QString out = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        out += QLatin1Char('#') + w->objectName();
    if (!path.isEmpty())
        out += QStringLiteral(" in ") + path;
    if (!text.isEmpty())
        out += QStringLiteral(" \"%1\"").arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return out;
}

QString cut(const QWidget* w, const QString& text, const QSize& has, const QSize& needs)
{
    return QStringLiteral("%1 is cut: %2 for %3").arg(describe(w, text), sizeText(has), sizeText(needs));
}

bool fits(const QSize& has, const QSize& needs)
{
    return has.width() >= needs.width() && has.height() >= needs.height();
}

// The text's extent as a button or box label draws it, with its icon beside it.
QSize labelExtent(const QFontMetrics& fm, const QString& text, const QIcon& icon, const QSize& iconSize)
{
    QSize s = fm.size(Qt::TextShowMnemonic, text);
    if (!icon.isNull()) {
        s.rwidth() += iconSize.width() + 4;
        s.setHeight(qMax(s.height(), iconSize.height()));
    }
    return s;
}

void checkLabel(QLabel* l, QStringList& out)
{
    if (l->text().isEmpty())
        return;
    QSize needs;
    if (l->wordWrap())
        needs = QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width()));
    else
        needs = l->sizeHint();
    if (!fits(l->size(), needs)) {
        out << cut(l, l->text(), l->size(), needs);
        return;
    }
    // The text itself in the room left inside the frame and margin, whatever size the label claims
    // to need.
    if (l->wordWrap() || l->textFormat() == Qt::RichText || !l->pixmap(Qt::ReturnByValue).isNull()
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return;
    const int margin = l->margin();
    const QSize room = l->contentsRect().adjusted(margin, margin, -margin, -margin).size();
    const QFontMetrics fm = l->fontMetrics();
    const QSize text = fm.size(Qt::TextShowMnemonic, l->text());
    if (!fits(room, QSize(text.width(), fm.height())))
        out << cut(l, l->text(), room, text);
}

void checkButton(QAbstractButton* b, QStringList& out)
{
    if (b->text().isEmpty())
        return;
    // A button that wraps its label draws it as "shownText".
    const QVariant shown = b->property("shownText");
    const QString label = shown.isValid() ? shown.toString() : b->text();
    const QFontMetrics fm = b->fontMetrics();
    if (auto* tool = qobject_cast<QToolButton*>(b)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        if (!fits(tool->size(), tool->sizeHint()))
            out << cut(b, b->text(), b->size(), tool->sizeHint());
        return;
    }
    QRect contents;
    QSize needs = labelExtent(fm, label, b->icon(), b->iconSize());
    if (auto* push = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton option;
        (push->*&PushButtonOptions::initStyleOption)(&option);
        if (push->menu())
            needs.rwidth() += push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push);
        contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton option;
        const bool check = qobject_cast<QCheckBox*>(b);
        if (check)
            (static_cast<QCheckBox*>(b)->*&CheckBoxOptions::initStyleOption)(&option);
        else
            (static_cast<QRadioButton*>(b)->*&RadioButtonOptions::initStyleOption)(&option);
        contents = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
    } else {
        // Any other button draws its text somewhere inside itself.
        contents = b->rect();
    }
    if (!fits(contents.size(), needs))
        out << cut(b, b->text(), contents.size(), needs);
}

// The current text of a combo box where the style draws it: the edit field, left of the arrow, after
// the item's icon, measured as the combo box measures its items for its size hint. An editable box
// shows it in its line edit, which has the same room.
void checkComboBox(QComboBox* combo, QStringList& out)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox option;
    (combo->*&ComboBoxOptions::initStyleOption)(&option);
    const QRect field
        = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm = combo->fontMetrics();
    QSize needs(fm.boundingRect(text).width(), fm.height());
    if (!option.currentIcon.isNull())
        needs.rwidth() += option.iconSize.width() + 4;
    if (!fits(field.size(), needs))
        out << cut(combo, text, field.size(), needs);
}

void checkTabs(QTabBar* bar, QStringList& out)
{
    // A tab scrolled out of sight is reached with the bar's arrows, as rows are with a scroll bar; a
    // tab narrower than its label is cut.
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
            continue;
        const QSize needs = (bar->*&TabBarHints::tabSizeHint)(i);
        const QSize has = bar->tabRect(i).size();
        if (!fits(has, needs))
            out << cut(bar, bar->tabText(i), has, needs);
    }
}

void checkGroupBox(QGroupBox* box, QStringList& out)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    (box->*&GroupBoxOptions::initStyleOption)(&option);
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title and, for a checkable box, its check box beside it within the box's width, however
    // the style places them.
    const QFontMetrics fm = box->fontMetrics();
    const int width = fm.size(Qt::TextShowMnemonic, box->title()).width() + (box->isCheckable() ? fm.height() + 8 : 0);
    if (!box->rect().contains(title))
        out << cut(box, box->title(), box->rect().intersected(title).size(), title.size());
    else if (width > box->width())
        out << cut(box, box->title(), box->size(), QSize(width, fm.height()));
}

void checkHeader(QHeaderView* header, QStringList& out)
{
    QAbstractItemModel* model = header->model();
    if (!model)
        return;
    const bool across = header->orientation() == Qt::Horizontal;
    const int count = across ? model->columnCount(header->rootIndex()) : model->rowCount(header->rootIndex());
    const int first = across ? 0 : qMax(0, header->visualIndexAt(0));
    const int last = across ? count - 1 : header->visualIndexAt(header->viewport()->height() - 1);
    for (int visual = first; visual <= (last < 0 ? count - 1 : last) && visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QString text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QSize needs = (header->*&HeaderHints::sectionSizeFromContents)(logical);
        const QSize has = across ? QSize(header->sectionSize(logical), header->height())
                                 : QSize(header->width(), header->sectionSize(logical));
        if (!fits(has, needs))
            out << cut(header, text, has, needs);
    }
}

// A cell text that is a number, a time or an option number ("5.00", "2024-03-05 14:07", "1:Normal").
const QRegularExpression& numberText()
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9]"));
    return number;
}

// A paint device that keeps the texts drawn on it and where: what a delegate shows of a cell.
class TextRecorder : public QPaintDevice
{
public:
    struct Drawn
    {
        QString text;
        qreal left;
        qreal right;
    };

    TextRecorder(const QSize& size, int dpiX, int dpiY)
        : m_engine(this)
        , m_size(size)
        , m_dpiX(dpiX)
        , m_dpiY(dpiY)
    {
    }
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }
    QList<Drawn> drawn;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(device)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QPointF at = m_transform.map(p);
            m_device->drawn << Drawn { item.text(), at.x(), at.x() + item.width() };
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextRecorder* m_device;
        QTransform m_transform;
    };

    Engine m_engine;
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
};

// A cell with a number or a time that lies partly outside its view's viewport, left or right, must
// not show a part of it as if it were the whole: a right-aligned 5.00 cut at the edge reads "5". Its
// delegate is asked to paint it, and every text it draws must lie inside the viewport (elided, or
// left out).
void checkCutAtEdge(
    QAbstractItemView* view, const QModelIndex& index, const QString& text, const QRect& rect, QStringList& out)
{
    const QRect port = view->viewport()->rect();
    if ((rect.left() >= port.left() && rect.right() <= port.right()) || !numberText().match(text).hasMatch())
        return;
    TextRecorder recorder(view->viewport()->size(), view->viewport()->logicalDpiX(), view->viewport()->logicalDpiY());
    {
        QPainter painter(&recorder);
        QStyleOptionViewItem option = (view->*&ViewOptions::viewOptions)();
        option.rect = rect;
        view->itemDelegate(index)->paint(&painter, option, index);
    }
    for (const TextRecorder::Drawn& d : qAsConst(recorder.drawn)) {
        // Half a pixel of rounding either way.
        const bool inside = d.left >= port.left() - 0.5 && d.right <= port.right() + 1.5;
        const bool outside = d.right <= port.left() + 0.5 || d.left >= port.right() + 0.5;
        if (!inside && !outside)
            out << QStringLiteral("%1 shows \"%2\" (row %3, column %4) cut at the edge of its view")
                       .arg(describe(view), text)
                       .arg(index.row())
                       .arg(index.column());
    }
}

void checkCells(QAbstractItemView* view, QStringList& out)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QRect port = view->viewport()->rect();
    const QModelIndex root = view->rootIndex();
    const int rows = model->rowCount(root);
    const int columns = model->columnCount(root);
    // Every row in view, however far the view is scrolled.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, root);
            const QRect rect = view->visualRect(index);
            if (!rect.isValid() || !port.intersects(rect) || view->indexWidget(index))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionViewItem option = (view->*&ViewOptions::viewOptions)();
            option.rect = rect;
            const QSize needs = view->itemDelegate(index)->sizeHint(option, index);
            // A name may be elided where its delegate shows it whole in a tool tip; a number or a
            // time may not.
            const bool tipped = view->itemDelegate(index)->inherits("EdgeElidingDelegate")
                && !numberText().match(text).hasMatch() && rect.height() >= needs.height();
            if (!fits(rect.size(), needs) && !tipped)
                out << cut(
                    view, QStringLiteral("%1 (row %2, column %3)").arg(text).arg(row).arg(column), rect.size(), needs);
            else if (fits(rect.size(), needs))
                checkCutAtEdge(view, index, text, rect, out);
        }
    }
}

// Where QStatusBar draws its message: from the left edge to the first visible permanent widget. A bar
// that may elide its message does so only where its window is as wide as the screen lets it be; the
// full message is then its tool tip, and what it shows still has the message's first word.
void checkStatusMessage(QStatusBar* bar, bool mayElide, QStringList& out)
{
    const QString message = bar->currentMessage();
    if (message.isEmpty())
        return;
    int right = bar->width() - 12;
    for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() && !qobject_cast<QSizeGrip*>(child) && child->x() > 6)
            right = qMin(right, child->x() - 2);
    }
    const QFontMetrics fm = bar->fontMetrics();
    const QSize has(right - 6, bar->height());
    const QSize needs(fm.horizontalAdvance(message), fm.height());
    if (fits(has, needs))
        return;
    if (!mayElide) {
        out << cut(bar, message, has, needs);
        return;
    }
    QWidget* window = bar->window();
    const bool screenWide = window->isMaximized() || window->isFullScreen()
        || (window->screen() && window->frameGeometry().width() >= window->screen()->availableGeometry().width());
    const QString firstWord = message.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const QSize least(fm.horizontalAdvance(firstWord + QChar(0x2026)), fm.height());
    if (!screenWide)
        out << cut(bar, message, has, needs) + QStringLiteral(" (elided in a window narrower than the screen)");
    else if (bar->toolTip() != message)
        out << cut(bar, message, has, needs) + QStringLiteral(" (elided without the message as tool tip)");
    else if (!fits(has, least))
        out << cut(bar, message, has, least) + QStringLiteral(" (not even its first word shown)");
}

// A table or list whose columns or rows reach beyond its view may scroll, if it shows the scroll bar
// that reaches the rest: with the bar turned off, what lies beyond is as good as cut.
void checkScrollReach(QAbstractItemView* view, QStringList& out)
{
    for (QScrollBar* bar : { view->horizontalScrollBar(), view->verticalScrollBar() }) {
        if (bar && bar->maximum() > bar->minimum() && !bar->isVisible())
            out << QStringLiteral("%1 hides part of its %2 without a scroll bar to reach them")
                       .arg(describe(view), QLatin1String(bar->orientation() == Qt::Horizontal ? "columns" : "rows"));
    }
}

bool ignoredForOverlap(const QWidget* w, const QStringList& overlays)
{
    return qobject_cast<const QRubberBand*>(w) || qobject_cast<const QFocusFrame*>(w)
        || qobject_cast<const QSizeGrip*>(w) || overlays.contains(w->objectName());
}

void checkSiblings(QWidget* parent, const QStringList& overlays, QStringList& out)
{
    QList<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() && !ignoredForOverlap(child, overlays))
            shown << child;
    }
    const bool scrolls = parent->parentWidget() && qobject_cast<QAbstractScrollArea*>(parent->parentWidget())
        && static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent;
    for (int i = 0; i < shown.size(); ++i) {
        const QRect a = shown.at(i)->geometry();
        // Inside a scrolled viewport the content may be larger than the view; elsewhere what lies
        // outside the parent is not drawn.
        // Qt itself sets some frames a pixel over their parent's edge (tab corner widgets).
        if (!scrolls && !a.isEmpty() && !parent->rect().adjusted(-1, -1, 1, 1).contains(a) && !parent->isWindow())
            out << QStringLiteral("%1 lies outside %2: %3 at %4,%5 in %6")
                       .arg(describe(shown.at(i)), describe(parent), sizeText(a.size()))
                       .arg(a.x())
                       .arg(a.y())
                       .arg(sizeText(parent->size()));
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect both = a.intersected(shown.at(j)->geometry());
            if (both.width() > 1 && both.height() > 1)
                out << QStringLiteral("%1 overlaps %2 by %3")
                           .arg(describe(shown.at(i)), describe(shown.at(j)), sizeText(both.size()));
        }
    }
}

void checkLayoutRoom(QWidget* w, QStringList& out)
{
    QLayout* layout = w->layout();
    if (!layout || !layout->isEnabled())
        return;
    const QSize needs = layout->totalMinimumSize();
    // A pixel short is how QDockWidget and QTabWidget round their frames; the texts inside are still
    // checked to the pixel on their own.
    if (!fits(w->size() + QSize(1, 1), needs))
        out << QStringLiteral("%1 is squeezed: %2 for a layout of %3")
                   .arg(describe(w), sizeText(w->size()), sizeText(needs));
}

} // namespace

bool FitCheck::mayElide(const QWidget* w) const
{
    if (!w->objectName().isEmpty() && m_elidingNames.contains(w->objectName()))
        return true;
    for (const QString& name : m_eliding) {
        if (w->inherits(name.toLatin1().constData()))
            return true;
    }
    return false;
}

void FitCheck::checkWidget(QWidget* w, QStringList& out) const
{
    if (!mayElide(w)) {
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, out);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, out);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            checkTabs(tabs, out);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkComboBox(combo, out);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            checkHeader(header, out);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            checkCells(view, out);
        if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroupBox(box, out);
    }
    if (auto* bar = qobject_cast<QStatusBar*>(w))
        checkStatusMessage(bar, mayElide(w), out);
    // A header scrolls with its view, which shows the bars.
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w))
        checkScrollReach(view, out);
    checkSiblings(w, m_overlays, out);
    checkLayoutRoom(w, out);
}

QStringList FitCheck::problems(QWidget* root) const
{
    QStringList out;
    if (!root->isVisible()) {
        out << describe(root) + QStringLiteral(" is not shown");
        return out;
    }
    QList<QWidget*> widgets = { root };
    widgets += root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->isVisible() && w->window() == root->window())
            checkWidget(w, out);
    }
    out.removeDuplicates();
    return out;
}

QString FitCheck::screenshot(QWidget* window, const QString& name)
{
    const QString folder
        = qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->isAncestorOf(window)
            || (qobject_cast<QMainWindow*>(other) && !window->isAncestorOf(other)))
            continue;
        if (other->windowType() == Qt::Popup || other->windowType() == Qt::ToolTip || window->isAncestorOf(other))
            painter.drawPixmap(other->mapToGlobal(QPoint(0, 0)) - origin, other->grab());
    }
    painter.end();
    if (!picture.save(path)) {
        qWarning() << "Could not write screenshot" << path;
        return QString();
    }
    return path;
}
