#pragma once

#include <QByteArray>
#include <QVarLengthArray>

// Cuts received bytes into whole ASDUs by each frame's own length. The link layer is absent, so
// a frame's end comes from its own fields:
//   ASDU 10 and 30 (VSQ 0x81): the walk of the data sets, the count of values;
//   ASDU 23: 6 bytes and 10 a listed record (VSQ holds the count);
//   ASDU 29: 9 bytes and 5 a tag (byte 8 holds the count);
//   ASDU 26, 27, 28 and 31: their fixed sizes (21, 23, 10 and 11 bytes), stretched over bytes
//   behind them that cannot start a frame, so a device that pads them loses nothing;
//   ASDU 5, whose size tells its form and which carries no length: it ends after its last field
//   (or at the size of its form) where another frame starts or the bytes end.
// Bytes that start no frame at all run to the next place where one starts (or to the end): the
// stream falls back into step at the next frame instead of taking everything behind the fault.
// A header that announces a frame longer than any the device sends (layout::LongestFrame) is not
// waited for: its bytes up to the next place where a frame starts are handed out as dropped.
//
// A stream (TCP) keeps an incomplete frame at its end for the next block; a block that is whole in
// itself (one serial read) has no such rest: its last frame ends with its bytes.
class AsduFramer
{
public:
    // A frame as its offset and length within the bytes handed out with it.
    struct Frame
    {
        int offset = 0;
        int length = 0;
        // Above 0 for dropped bytes: the length their header announced.
        qint64 announced = 0;
    };
    using FrameList = QVarLengthArray<Frame, 64>;

    // Appends data to the stream and cuts the whole frames off its front. bytes gets the stream as it
    // was before the cut (an implicitly shared copy), into which the frames point.
    void cutStream(const QByteArray& data, QByteArray& bytes, FrameList& frames);
    // Cuts a block that holds nothing of a frame before it and that no later byte continues.
    static void cutBlock(const QByteArray& block, FrameList& frames);

    // Drops an incomplete frame (the link it came from is gone).
    void clear();
    int pendingBytes() const { return m_buffer.size(); }

    // Length of the frame at the front of the bytes: > 0 for a whole frame, 0 while more bytes are
    // needed (needed then says how many the frame takes at least). With final set nothing follows the
    // bytes, so an incomplete frame is as long as what there is. A frame announced longer than any the
    // device sends gets the length of its bytes up to the next start, and overlong the length announced.
    static int frameLength(const uchar* b, int available, bool final, int* needed, qint64* overlong = nullptr);
    // Whether the bytes (as many as there are, at least one) can be the start of a frame the device
    // sends.
    static bool canStartFrame(const uchar* b, int available);

private:
    QByteArray m_buffer;
    // How many bytes the frame at the front needs before its length is worth working out again, so
    // that a frame fed byte by byte is not walked anew for every byte.
    int m_needed = 0;
};
