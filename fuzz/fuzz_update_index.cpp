// The update index: any bytes parse, every asked section gets an entry, a missing section carries
// no values, and each version read is exactly its own four numbers.

#include "fuzz/FuzzSupport.h"
#include "online/UpdateIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList sections{QStringLiteral("Application"), QStringLiteral("Beta"), QString()};
    const UpdateIndexRead read = ReadUpdateIndex(FuzzBytes(data, size), sections);
    if (read.entries.size() != sections.size())
        FuzzFail("an asked section has no entry", QString::number(read.entries.size()));
    bool any = false;
    for (const UpdateIndexEntry& entry : read.entries) {
        any = any || entry.found;
        if (!entry.found &&
            (entry.version.Size != 0 || !entry.version.Url.isEmpty() || !entry.version.DT.IsZero()))
            FuzzFail("a missing section carries values", entry.version.Url);
        // The four numbers joined by "." read back as the same version.
        const TQVL_Version again(QStringLiteral("%1.%2.%3.%4")
                                     .arg(entry.version.Major)
                                     .arg(entry.version.Minor)
                                     .arg(entry.version.Release)
                                     .arg(entry.version.Build));
        if (IsUpdateAvailable(again, entry.version) || IsUpdateAvailable(entry.version, again))
            FuzzFail("a version does not read back", entry.version.GetTextVersion());
    }
    if (any != read.anyKnownKey)
        FuzzFail("anyKnownKey disagrees with the entries", QString());
    return 0;
}
