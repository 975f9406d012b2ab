#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QPushButton;

// Page "BO TEST": two test buttons per relay. This is the page's frame as the main window drives
// it; the tests themselves come with the status views.
class BOControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BOControlWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // Relabels the buttons from the relay names of the template; buttons without a name are hidden.
    void updateButtons();

    bool connected = false;

    static constexpr int kRelayRows = 10;

signals:
    void loading(const QString& message, int timeout = 15000);
    void progressLoading(const QString& message, int timeout = 15000);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

private:
    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    QList<QPushButton*> m_buttons; // two per relay row: name1, name2
};
