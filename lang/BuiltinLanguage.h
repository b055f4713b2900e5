#pragma once

// The two complete built-in sets of texts.
enum class BuiltinLanguage { English, Russian };

void SetCommonTextsRu();
void SetCommonTextsEn();
// Each applies the common texts first, then the application texts.
void SetAppTextsRu();
void SetAppTextsEn();

// The built-in set applied last; English before any set is applied. The formatter falls back
// to its wording when a text from a language file cannot take its arguments.
BuiltinLanguage LastBuiltinLanguage();
