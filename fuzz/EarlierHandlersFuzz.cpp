// The record of the handlers types had before the program took them: every entry read is a MIME
// type with a desktop ID or none, and the record written from them reads back the same.
#include "FuzzTargets.h"

#include "platform/XdgRegistration.h"

void FuzzEarlierHandlers(QByteArrayView data)
{
    int damaged = 0;
    const EarlierHandlers read = ParseEarlierHandlers(data, &damaged);
    FUZZ_CHECK(damaged >= 0);
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        FUZZ_CHECK(IsMimeType(it.key()));
        FUZZ_CHECK(it.value().isEmpty() || IsDesktopId(it.value()));
    }
    int again = -1;
    FUZZ_CHECK(ParseEarlierHandlers(FormatEarlierHandlers(read), &again) == read);
    FUZZ_CHECK(again == 0);
}
