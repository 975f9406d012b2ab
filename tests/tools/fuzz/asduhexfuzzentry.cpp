#include "asduhexfuzzentry.h"

#include "asdutextcheck.h"
#include "tools/core/asduhextext.h"

#include <QString>

#include <cstdlib>

void asduhexFuzzQuietLog()
{
    asduFuzzQuietLog();
}

int asduhexFuzzOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QByteArray bytes = asduBytesFromHexText(text);
    // Two hex digits make one byte: never more bytes than half the characters.
    if (bytes.size() > text.size() / 2 + 1)
        std::abort();
    checkAsduParse(bytes);
    return 0;
}
