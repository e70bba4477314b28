// The packet framer on any framing texts and any byte stream: never a crash, packets keep their
// framing when asked to, a packet never ending stays bounded, and however the stream is cut into
// reads the same packets come out.

#include "FuzzInput.h"
#include "PacketFramer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const QByteArray start = in.bytes(flags & 3);
    const QByteArray stop = in.bytes((flags >> 2) & 3);
    const bool include = flags & 16;
    const bool small = flags & 32;

    auto make = [&](PacketFramer &f, qsizetype max) {
        f.setStartString(QString::fromLatin1(start));
        f.setStopString(QString::fromLatin1(stop));
        f.setIncludeStrings(include);
        f.setMaxBufferSize(max);
    };

    // Reads of fuzzer-chosen sizes.
    PacketFramer pieces;
    const qsizetype max = small ? 8 : 1 << 20;
    make(pieces, max);
    QByteArray stream;
    QList<QByteArray> got;
    while (!in.empty()) {
        const QByteArray read = in.bytes(1 + in.byte() % 32);
        stream += read;
        const QList<QByteArray> packets = pieces.frame(read);
        for (const QByteArray &p : packets) {
            if (include && !start.isEmpty() && !p.startsWith(start))
                std::abort();
            if (include && !stop.isEmpty() && !p.endsWith(stop))
                std::abort();
        }
        got += packets;
        if (pieces.bufferedSize() > max)
            std::abort();
    }

    // The whole stream in one read gives the same packets, as long as nothing was dropped for size.
    if (!small && (!start.isEmpty() || !stop.isEmpty())) {
        PacketFramer whole;
        make(whole, max);
        if (whole.frame(stream) != got)
            std::abort();
    }
    return 0;
}
