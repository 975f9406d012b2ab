/*
 * Builds SimResponse values; a reply is added only for non-empty bytes, so an empty answer means
 * silence on the link.
 */
#include "sim/device/simresponse.h"

SimResponse simMalformed(const QString& problem)
{
    SimResponse r;
    r.kind = QStringLiteral("malformed");
    r.problem = problem;
    return r;
}

SimResponse simAnswer(const QString& kind, const QByteArray& bytes, bool alone)
{
    SimResponse r;
    r.kind = kind;
    if (!bytes.isEmpty())
        r.replies << SimReply { bytes, alone };
    return r;
}
