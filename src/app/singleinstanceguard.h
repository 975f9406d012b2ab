#pragma once

#include <QObject>

class QLocalServer;

// Lets one copy of the program run: the first copy owns a local server named by the key; a later
// copy finds it, which tells the first copy, and gives up.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstanceGuard(const QString& key, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    bool isPrimaryInstance() const { return m_primary; }

signals:
    void secondInstanceStarted();

public slots:
    void handleNewConnection();

private:
    QString m_key;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};
