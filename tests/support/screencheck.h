#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class QWidget;

// What a real screen shows and the offscreen platform does not, checked on an X server with a
// window manager:
// - every visible top-level window's frame, as the window manager placed it, lies inside the
//   available geometry of its screen;
// - each empty line edit shows its whole placeholder;
// - in a translated interface, no visible text of the program's own (title, label, button, tab,
//   group, header, placeholder, combo box, menu, status message) is a source text that the
//   translation file translates: a text shown in English where a translation exists was built
//   without tr(). Texts that are the same in every language (terms such as "Ethernet") are no
//   fault, and table cells, which show the device's own texts, are not read.
//
//     ScreenCheck check;
//     check.loadTranslations(tsFile);
//     const QStringList faults = check.problems(&window);
class ScreenCheck
{
public:
    // The source texts of a Qt Linguist file whose translation differs from them.
    bool loadTranslations(const QString& tsFile, QString* error = nullptr);
    int translatedCount() const { return m_sources.size(); }

    // One line per fault of the window and of the other top-level windows shown with it. Waits up
    // to settleMs for the window manager to place newly shown windows.
    QStringList problems(QWidget* window, int settleMs = 3000) const;
    // The frames of the visible top-level windows that leave their screen's available geometry.
    static QStringList offScreen();
    // The visible texts of the window that are untranslated sources, one line each.
    QStringList untranslated(QWidget* window) const;
    // The placeholders of the window's empty line edits that do not fit them.
    static QStringList cutPlaceholders(QWidget* window);

private:
    bool isUntranslated(const QString& text) const;

    struct Source
    {
        QString text;
        QRegularExpression whole;
        // A text appended to others (it starts with a space): found at the end of a text.
        QRegularExpression suffix;
    };
    QList<Source> m_sources;
};
