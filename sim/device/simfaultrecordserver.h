#pragma once

#include "sim/device/simdevicedata.h"
#include "sim/device/simresponse.h"

#include <QVector>

// The disturbance-data transfer of the simulated device: the record list, the selection, the
// tags in three steps and the channels block by block. Its state belongs to one link and one
// transfer: a new link or a new data request starts it afresh.
class SimFaultRecordServer
{
public:
    // The records and the block size live in the device's data; both are read at every request.
    SimFaultRecordServer(const QList<SimFaultRecord>* records, const int* samplesPerBlock);

    // An order (ASDU 24) or acknowledgement (ASDU 25), answered with common address addr.
    SimResponse handle(const QByteArray& request, quint8 addr);
    // The record selected last, or the first one before any selection (for the channel names).
    const SimFaultRecord* currentRecord() const;
    void reset();

private:
    const SimFaultRecord* record(quint16 fan) const;

    const QList<SimFaultRecord>* m_records;
    const int* m_samplesPerBlockSource;
    quint16 m_recordFan = 0;
    bool m_recordSelected = false;
    int m_tagStep = 0;
    QVector<int> m_nextBlock;
};
