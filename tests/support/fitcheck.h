#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Checks what a user reads in a window, by the font's metrics: the text of every visible label,
// button, check box, radio button, combo box, tab, group title, header section, status-bar message
// and table cell must fit the rectangle it is drawn in, and no two visible sibling widgets may
// overlap or be squeezed below what their layout needs. Elided text counts as cut, except in the
// widgets allowed to elide (a status bar among them elides only in a window as wide as the screen,
// with the full message as its tool tip) and for names in a table whose delegate shows them whole in
// a tool tip (EdgeElidingDelegate); a number or a time is never elided. A table may scroll where its
// rows or columns need more room than it has, with the scroll bar that reaches them; its header
// sections are each as wide as their titles, whether scrolled into view or not; a number or a time
// in a cell that the viewport's edge cuts must not show as its first digits.
//
//     FitCheck fit;
//     fit.allowEliding("ElidedLabel");
//     const QStringList faults = fit.problems(&window);
//     QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
class FitCheck
{
public:
    // Widgets of this class (or inheriting it) may show their text elided.
    void allowEliding(const char* className) { m_eliding << QString::fromLatin1(className); }
    // The widget of this object name may show its text elided (one of a class that may not).
    void allowElidingNamed(const QString& objectName) { m_elidingNames << objectName; }
    // Widgets of this object name lie over their siblings on purpose (an overlay, a badge).
    void allowOverlap(const QString& objectName) { m_overlays << objectName; }

    // One line per fault, naming the widget, its text, the room it has and the room it needs.
    // Checks root and every visible widget below it; other top-level windows are checked apart.
    QStringList problems(QWidget* root) const;

    // Writes the picture of the window to <build>/screenshots/<name>.png, with the visible popups and
    // dialogs that stand over it painted where they are. Returns the file, empty when none was written.
    static QString screenshot(QWidget* window, const QString& name);

private:
    void checkWidget(QWidget* w, QStringList& out) const;
    bool mayElide(const QWidget* w) const;

    QStringList m_eliding;
    QStringList m_elidingNames;
    QStringList m_overlays;
};
