#pragma once

#include <QList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// The vertical bar of page buttons at the main window's left (checkable, one checked at a time) with
// plain shortcut buttons at its bottom. Each button carries its id as the dynamic property "id".
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget* parent = nullptr);

    QToolButton* addButton(const QString& id, const QString& text, const QIcon& icon);
    QToolButton* addShortcutButton(const QString& id, const QString& text, const QIcon& icon);
    void selectFirstButton();
    void checkOnly(QToolButton* button);

    const QList<QToolButton*>& pageButtons() const { return m_pageButtons; }
    const QList<QToolButton*>& shortcutButtons() const { return m_shortcutButtons; }
    int barWidth() const { return m_barWidth; }

signals:
    void buttonToggled(QString id, bool isChecked);
    void shortcutTriggered(QString id, QToolButton* button);

private:
    QToolButton* createButton(const QString& id, const QString& text, const QIcon& icon);

    QVBoxLayout* m_mainLayout;
    QVBoxLayout* m_pageLayout;
    QVBoxLayout* m_shortcutLayout;
    QList<QToolButton*> m_pageButtons;
    QList<QToolButton*> m_shortcutButtons;
    int m_barWidth = 120;
};
