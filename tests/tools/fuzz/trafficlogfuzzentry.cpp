#include "trafficlogfuzzentry.h"

#include "asdutextcheck.h"
#include "protocol/genericasdu.h"
#include "support/fuzz/fuzzcheck.h"
#include "support/fuzz/fuzzwidgets.h"
#include "tools/core/asduhextext.h"
#include "tools/logwidget.h"

#include <QColor>

namespace {

// The traffic log the bytes a selection gave came from: they are a frame of it (sent when their
// count is a multiple of 16), with the start of each item marked as the receive path marks it, among the
// last few frames.
void checkLog(const QByteArray& bytes)
{
    static LogWidget* log = [] {
        auto* widget = new LogWidget;
        widget->setMaxEntries(6);
        return widget;
    }();
    const GenericAsdu asdu = parseGenericAsdu(bytes);
    const QSet<int> marks = asdu.valid ? itemStartOffsets(asdu) : QSet<int>();
    const bool sent = bytes.size() % 16 == 0;
    log->appendMessage(bytes, sent, marks);
    fuzzCheck(log->entryCount() >= 1 && log->entryCount() <= 6);
    // Each filter lays the whole view out anew: one frame in eight of those goes through them.
    if (bytes.size() % 64 == 0) {
        log->filterSend();
        log->filterRecv();
        log->filterAll();
    }
    fuzzCheck(!log->plainText().isEmpty());
    fuzzCheck(!log->generateHtml(QStringLiteral("fuzz"), bytes, QColor(Qt::white), marks).isEmpty());
}

} // namespace

void trafficlogFuzzQuietLog()
{
    fuzzQuietLog();
    fuzzWidgetApplication();
}

int trafficlogFuzzOneInput(const uint8_t* data, size_t size)
{
    checkAsduText(data, size, asduBytesFromLogSelection);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // The log lays out what it shows, at a cost far above the parse's: one input in eight is a frame
    // of it.
    const QByteArray bytes = asduBytesFromLogSelection(text);
    if (bytes.size() % 8 == 0)
        checkLog(bytes);
    return 0;
}
