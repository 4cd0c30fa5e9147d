// The hand-over: a text sent by a later start arrives whole however the bytes are cut into
// chunks, and bytes from anyone give the same text however they are cut, up to the first NUL,
// or none when too long.
#include "FuzzTargets.h"

#include "app/TextHelpers.h"
#include "platform/SingleInstance.h"

namespace {
struct Received {
    HandOverStep step = HandOverStep::More;
    QByteArray bytes;
    // A text too long is dropped however much of it had come.
    bool operator==(const Received& other) const
    {
        return step == other.step && (step == HandOverStep::TooLong || bytes == other.bytes);
    }
};

// Feeds the stream in chunks whose sizes come from `sizes`, as the socket might deliver them.
Received Receive(QByteArrayView stream, QByteArrayView sizes, qsizetype maxBytes)
{
    Received received;
    qsizetype at = 0;
    qsizetype turn = 0;
    while (at < stream.size() && received.step == HandOverStep::More) {
        const qsizetype size = sizes.isEmpty() ? stream.size() : 1 + qsizetype(uchar(sizes[turn++ % sizes.size()]));
        const QByteArrayView chunk = stream.sliced(at, qMin(size, stream.size() - at));
        at += chunk.size();
        received.step = TakeHandOverChunk(received.bytes, chunk, maxBytes);
    }
    return received;
}
}  // namespace

void FuzzHandOver(QByteArrayView data)
{
    // The first bytes choose the chunk sizes; the rest is the stream.
    const qsizetype split = data.isEmpty() ? 0 : qMin<qsizetype>(data.size(), 1 + uchar(data[0]) % 8);
    const QByteArrayView sizes = data.first(split);
    const QByteArrayView stream = data.sliced(split);

    const qsizetype nul = stream.indexOf('\0');
    const qsizetype textSize = nul < 0 ? stream.size() : nul;
    for (const qsizetype maxBytes : {qsizetype(16), SingleInstance::kMaxTextBytes}) {
        const Received whole = Receive(stream, {}, maxBytes);
        FUZZ_CHECK(Receive(stream, sizes, maxBytes) == whole);
        if (textSize > maxBytes) {
            FUZZ_CHECK(whole.step == HandOverStep::TooLong);
        } else {
            FUZZ_CHECK(whole.step == (nul < 0 ? HandOverStep::More : HandOverStep::Complete));
            FUZZ_CHECK(whole.bytes == stream.first(textSize));
        }
    }

    // A text sent arrives as it was, up to a NUL inside it.
    const QString text = QString::fromUtf8(stream);
    const QByteArray message = HandOverMessage(text);
    FUZZ_CHECK(message.endsWith('\0') && message.count('\0') == 1);
    const Received sent = Receive(message, sizes, SingleInstance::kMaxTextBytes);
    if (message.size() - 1 <= SingleInstance::kMaxTextBytes) {
        FUZZ_CHECK(sent.step == HandOverStep::Complete);
        FUZZ_CHECK(QString::fromUtf8(sent.bytes) == text.left(text.indexOf(QChar(0))));
    }

    // The text opens as the command line does: a script address is seen whatever quotes and
    // spaces hide it.
    const QString received = QString::fromUtf8(Receive(stream, {}, SingleInstance::kMaxTextBytes).bytes);
    if (IsScriptAddress(StripQuotes(received)))
        FUZZ_CHECK(IsScriptAddress(received));
}
