#pragma once

#include "comtrade/core/comtradereader.h"

#include <QByteArray>

// The three files of a recording in one fuzz input, separated by the lines "--dat--" and "--hdr--"
// (a missing .dat reads as an empty file, a missing .hdr as none). "\n--big--\n" and a block of
// lines after it (up to the next mark) make a recording past what one input can hold: the block is
// appended to the .dat until the .dat crosses the reader's 2 MiB read block, and the first lines of
// the .cfg and the .hdr grow past the longest line that is kept. Header only, shared by the entries
// that read recordings.
struct ComtradeFuzzInput
{
    explicit ComtradeFuzzInput(const QByteArray& input)
    {
        const QByteArray datMark("\n--dat--\n");
        const QByteArray hdrMark("\n--hdr--\n");
        const QByteArray bigMark("\n--big--\n");
        hasHdr = input.contains(hdrMark);
        cfg = part(input, QByteArray(), input.contains(datMark) ? datMark : hdrMark);
        dat = part(input, datMark, hdrMark);
        hdr = part(input, hdrMark, QByteArray());
        if (input.contains(bigMark)) {
            for (QByteArray* p : { &cfg, &dat, &hdr }) {
                const int at = p->indexOf(bigMark);
                if (at >= 0)
                    p->truncate(at);
            }
            const int from = input.indexOf(bigMark) + bigMark.size();
            const int to = input.indexOf("\n--", from);
            enlarge(input.mid(from, to < 0 ? -1 : to + 1 - from));
        }
    }

    QByteArray cfg;
    QByteArray dat;
    QByteArray hdr;
    bool hasHdr = false;

private:
    static QByteArray part(const QByteArray& input, const QByteArray& from, const QByteArray& to)
    {
        int begin = 0;
        if (!from.isEmpty()) {
            begin = input.indexOf(from);
            if (begin < 0)
                return QByteArray();
            begin += from.size();
        }
        const int end = to.isEmpty() ? -1 : input.indexOf(to, begin);
        return end < 0 ? input.mid(begin) : input.mid(begin, end - begin);
    }

    void enlarge(const QByteArray& block)
    {
        constexpr int DatBlockBytes = 2 * 1024 * 1024;
        if (!block.isEmpty()) {
            dat.reserve(DatBlockBytes + 2 * block.size());
            while (dat.size() <= DatBlockBytes + block.size())
                dat += block;
        }
        const QByteArray pad(ComtradeReader::MaxLineBytes + 1 + block.size() % 4096, ' ');
        const int cfgEnd = cfg.indexOf('\n');
        cfg.insert(cfgEnd < 0 ? cfg.size() : cfgEnd, pad);
        hdr.prepend(pad + '\n');
    }
};
