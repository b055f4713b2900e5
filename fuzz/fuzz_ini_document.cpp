// IniDocument: any bytes parse, and what the document holds is what its saved bytes read back.

#include "fuzz/FuzzSupport.h"
#include "lang/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IniDocument document;
    document.LoadFromBytes(FuzzBytes(data, size));
    const QByteArray saved = document.ToBytes();
    IniDocument again;
    again.LoadFromBytes(saved);
    if (again.ToBytes() != saved)
        FuzzFail("a saved document reads back different", QString::fromUtf8(saved));
    // Every name the document lists finds its values.
    for (const QString& section : document.Sections()) {
        if (!document.SectionExists(section))
            FuzzFail("a listed section is not found", section);
        for (const QString& key : document.Keys(section)) {
            if (!document.ValueExists(section, key) ||
                document.ReadString(section, key) != again.ReadString(section, key))
                FuzzFail("a listed key is not found or reads back different", section + u'/' + key);
        }
    }
    return 0;
}
