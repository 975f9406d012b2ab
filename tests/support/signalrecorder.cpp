/*
 * Connects to a target's signals without declaring slots. Each connection names a method id past
 * QObject's own, and qt_metacall turns that id back into the signal and stores its name and
 * arguments.
 */
#include "support/signalrecorder.h"

#include <QMetaMethod>

SignalRecorder::SignalRecorder(QObject* target)
    : QObject(target)
    , m_targetMeta(target->metaObject())
{
    // Signals QObject itself declares, such as destroyed, lie below this index and are not
    // recorded.
    const int base = QObject::staticMetaObject.methodCount();
    for (int i = base; i < m_targetMeta->methodCount(); ++i) {
        const QMetaMethod method = m_targetMeta->method(i);
        // A signal with default arguments has clones; connecting to one of them is connecting to it.
        if (method.methodType() != QMetaMethod::Signal || (method.attributes() & QMetaMethod::Cloned))
            continue;
        // Offsetting by QObject's method count keeps the ids clear of inherited methods. The
        // direct connection records during the emission, while the argument pointers are valid.
        QMetaObject::connect(target, i, this, QObject::staticMetaObject.methodCount() + i, Qt::DirectConnection);
    }
}

int SignalRecorder::qt_metacall(QMetaObject::Call call, int id, void** args)
{
    // QObject subtracts its own method count, so what remains is the target's index i.
    id = QObject::qt_metacall(call, id, args);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    const QMetaMethod method = m_targetMeta->method(id);
    Emission emission;
    emission.name = QString::fromLatin1(method.name());
    // args[0] is reserved for a return value, so parameter i sits at i + 1.
    for (int i = 0; i < method.parameterCount(); ++i)
        emission.args.append(QVariant(method.parameterType(i), args[i + 1]));
    m_emissions.append(emission);
    return -1;
}

QString SignalRecorder::argText(const QVariant& value)
{
    if (value.userType() == QMetaType::QStringList)
        return QLatin1Char('[') + value.toStringList().join(QLatin1Char('|')) + QLatin1Char(']');
    // Written as a number: a byte of 65 gives 65, not the letter A.
    if (value.userType() == QMetaType::UChar)
        return QString::number(value.value<uchar>());
    return value.toString();
}

QStringList SignalRecorder::toText() const
{
    QStringList lines;
    for (const Emission& e : m_emissions) {
        QStringList args;
        for (const QVariant& v : e.args)
            args.append(argText(v));
        lines.append(e.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return lines;
}
