#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Records every signal a QObject emits, in emission order, with its arguments. A test then compares
// the whole sequence at once: toText() gives "name(arg, arg)" per emission, string lists as [a|b].
class SignalRecorder : public QObject
{
public:
    struct Emission
    {
        QString name;
        QVariantList args;
    };

    explicit SignalRecorder(QObject* target);

    const QList<Emission>& emissions() const { return m_emissions; }
    void clear() { m_emissions.clear(); }
    QStringList toText() const;
    static QString argText(const QVariant& value);

    int qt_metacall(QMetaObject::Call call, int id, void** args) override;

private:
    const QMetaObject* m_targetMeta;
    QList<Emission> m_emissions;
};
