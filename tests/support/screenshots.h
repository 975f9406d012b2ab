#pragma once

#include <QSize>
#include <QString>
#include <QTranslator>

class QWidget;

// Renders widgets offscreen in each interface language into <build>/screenshots/<name>_<en|zh|ru>.png,
// for people to look at.
class Screenshots
{
public:
    Screenshots();
    ~Screenshots();

    // The "language" column with the rows en, zh and ru.
    static void addLanguages();

    // Applies the program's style sheet and installs the translators of the language, where the bundle
    // has them. Returns false when the style sheet is there but does not apply.
    bool useLanguage(const QString& language);

    // Shows the widget at the given size, or at least at its size hint (shown windows are capped at two
    // thirds of the small offscreen screen), saves its picture under the current data row's tag and
    // hides it again. Returns the file, or an empty string when nothing could be saved.
    QString shoot(QWidget* widget, const QString& name, const QSize& size = QSize());

private:
    void removeTranslators();

    QString m_outDir;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
};
