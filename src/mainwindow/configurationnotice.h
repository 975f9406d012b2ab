#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class AutoCloseDialog;
class QWidget;

// The notice of a template load that ended without every answer: which reads got none, that those
// tables show the template workbook's names, units and factors (or nothing where it has none), and
// a way to read the configuration again. It stays over the window until the user closes it or a
// new load begins.
class ConfigurationNotice : public QObject
{
    Q_OBJECT

public:
    explicit ConfigurationNotice(QWidget* window);

    static QString title();
    static QString text(const QStringList& missingReads);

    // Shows the notice for missingReads, in place of one still open.
    void show(const QStringList& missingReads);
    // Closes the notice if it is open.
    void close();
    bool isShown() const { return !m_box.isNull(); }

signals:
    // The user chose to read the configuration again.
    void readAgain();

private:
    QWidget* m_window;
    QPointer<AutoCloseDialog> m_box;
};
