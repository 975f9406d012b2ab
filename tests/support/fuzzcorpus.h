#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// The inputs of a committed fuzz corpus, in file name order. Header only: the corpus replay tests
// link nothing but the code under test.
inline QList<QByteArray> readFuzzCorpus(const QString& path)
{
    QList<QByteArray> inputs;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            inputs.append(f.readAll());
    }
    return inputs;
}
