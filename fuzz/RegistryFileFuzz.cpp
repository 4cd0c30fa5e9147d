// The registry file: what the registry writes back for any file reads back as the same keys and
// values, written the same way.
#include "FuzzTargets.h"

#include "platform/FileRegistry.h"

void FuzzRegistryFile(QByteArrayView data)
{
    const QByteArray written = RegistryTextAsWritten(data.toByteArray());
    FUZZ_CHECK(RegistryTextAsWritten(written) == written);
}
