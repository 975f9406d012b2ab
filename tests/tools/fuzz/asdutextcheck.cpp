#include "asdutextcheck.h"

#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"

#include <cstdlib>

namespace {

void ignoreMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void asduFuzzQuietLog()
{
    qInstallMessageHandler(ignoreMessage);
}

void checkAsduParse(const QByteArray& bytes)
{
    const GenericAsdu asdu = parseGenericAsdu(bytes);
    if (!asdu.valid) {
        check(asdu.items.size() <= asdu.ngd);
        return;
    }
    check(asdu.items.size() == asdu.ngd);
    check(bytes.startsWith(serializeGenericAsdu(asdu)));
    // The cells of the parser's table and its text.
    for (const GenericDataItem& item : asdu.items) {
        check(item.data.size() == item.gddSize * item.gddNumber);
        check(bytesToHexText(item.data).size() <= item.data.size() * 3);
        formatGddValue(item);
    }
    check(!genericAsduToText(asdu).isEmpty());
    genericAsduValuesText(asdu);
}
