#include "asdutextcheck.h"

#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "support/fuzz/fuzzcheck.h"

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
