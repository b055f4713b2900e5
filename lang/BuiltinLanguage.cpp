/*
 * Switches every registered text to one of the two built-in languages: each entry is rewritten
 * from its English or Russian UTF-8 wording, common texts and application texts separately, and
 * the language last applied is remembered for later queries.
 */
#include "lang/BuiltinLanguage.h"

#include "lang/LangTextRegistry.h"

namespace {

BuiltinLanguage lastBuiltin = BuiltinLanguage::English;

void Apply(BuiltinLanguage language, bool common) {
    for (const LangTextEntry& entry : LangTextEntries()) {
        if (entry.IsCommon() != common)
            continue;
        *entry.text = QString::fromUtf8(language == BuiltinLanguage::Russian ? entry.russian : entry.english);
    }
    // Set even when only the common texts were switched, so it names the last language any Apply
    // used.
    lastBuiltin = language;
}

} // namespace

void SetCommonTextsRu() {
    Apply(BuiltinLanguage::Russian, true);
}

void SetCommonTextsEn() {
    Apply(BuiltinLanguage::English, true);
}

void SetAppTextsRu() {
    SetCommonTextsRu();
    Apply(BuiltinLanguage::Russian, false);
}

void SetAppTextsEn() {
    SetCommonTextsEn();
    Apply(BuiltinLanguage::English, false);
}

BuiltinLanguage LastBuiltinLanguage() {
    return lastBuiltin;
}
