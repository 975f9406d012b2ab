#include "asdutextcheck.h"

#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "support/fuzz/fuzzcheck.h"
#include "tools/asdumodel.h"

#include <QString>

void checkAsduParse(const QByteArray& bytes)
{
    const GenericAsdu asdu = parseGenericAsdu(bytes);
    if (!asdu.valid) {
        fuzzCheck(asdu.items.size() <= asdu.ngd);
        return;
    }
    fuzzCheck(asdu.items.size() == asdu.ngd);
    fuzzCheck(bytes.startsWith(serializeGenericAsdu(asdu)));
    // The cells of the parser's table and its text.
    for (const GenericDataItem& item : asdu.items) {
        fuzzCheck(item.data.size() == item.gddSize * item.gddNumber);
        fuzzCheck(bytesToHexText(item.data).size() <= item.data.size() * 3);
        formatGddValue(item);
    }
    fuzzCheck(!genericAsduToText(asdu).isEmpty());
    genericAsduValuesText(asdu);

    // The parser's table as it shows the record: a row per item, each cell of it.
    AsduModel model;
    model.setAsdu(asdu);
    fuzzCheck(model.rowCount() == asdu.items.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            fuzzCheck(!model.index(row, column).data().toString().isNull() || column >= 6);
    }
    for (int column = 0; column < model.columnCount(); ++column)
        fuzzCheck(!model.headerData(column, Qt::Horizontal).toString().isEmpty());
}

int checkAsduText(const uint8_t* data, size_t size, QByteArray (*toBytes)(const QString&))
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QByteArray bytes = toBytes(text);
    // Two hex digits make one byte: never more bytes than half the characters.
    fuzzCheck(bytes.size() <= text.size() / 2 + 1);
    checkAsduParse(bytes);
    return 0;
}
