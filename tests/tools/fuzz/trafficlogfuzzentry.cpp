#include "trafficlogfuzzentry.h"

#include "asdutextcheck.h"
#include "tools/core/asduhextext.h"

#include <QString>

#include <cstdlib>

void trafficlogFuzzQuietLog()
{
    asduFuzzQuietLog();
}

int trafficlogFuzzOneInput(const uint8_t* data, size_t size)
{
    const QString selection = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QByteArray bytes = asduBytesFromLogSelection(selection);
    if (bytes.size() > selection.size() / 2 + 1)
        std::abort();
    checkAsduParse(bytes);
    return 0;
}
