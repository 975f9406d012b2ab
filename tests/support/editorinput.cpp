/*
 * Feeds synthetic wheel, mouse and key events straight to widgets, so a widget has handled them by
 * the time the call returns; the functions share no state.
 */
#include "support/editorinput.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

namespace EditorInput {

void turnWheel(QWidget* widget, int notches)
{
    const QPoint centre = widget->rect().center();
    QWidget* under = widget->childAt(centre);
    QWidget* target = under ? under : widget;
    const QPoint local = target->mapFrom(widget, centre);
    QPoint at = local;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        // One notch is an angle delta of 120, so -2 notches send -240, a turn towards the user.
        QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is constructed accepted; unless cleared first, a widget that leaves the flag
        // alone would end the climb to its parents.
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow())
            break;
        at = w->mapToParent(at);
    }
}

void clickStepButton(QAbstractSpinBox* spin, bool up)
{
    // The style places the step buttons by these fields, so they must match the spin box's own or
    // the click misses.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    const QRect rect = spin->style()->subControlRect(
        QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, rect.center());
}

void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace EditorInput
