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

protected:
    bool event(QEvent* event) override;

private:
    QToolButton* createButton(const QString& id, const QString& text, const QIcon& icon);
    // Each button at least as tall, and the bar at least as wide, as icon and label need at the
    // font in use; the style sheet's "min-height" alone would hold the buttons at 50 pixels.
    void fitButtons();

    QVBoxLayout* m_mainLayout;
    QVBoxLayout* m_pageLayout;
    QVBoxLayout* m_shortcutLayout;
    QList<QToolButton*> m_pageButtons;
    QList<QToolButton*> m_shortcutButtons;
    int m_barWidth = 120;
};
