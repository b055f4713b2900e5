#pragma once

#include "core/settings/SaveSettingsKind.h"

#include <QSet>

class IniDocument;
class TQVL_Settings;

// What went wrong while loading: any bad value is logged once; a kind whose data could not be
// taken whole is kept from being rewritten from incomplete memory.
struct SettingsLoadIssues {
    bool bad = false;
    QSet<TSaveSettings> incomplete;

    void Bad() { bad = true; }
    void Incomplete(TSaveSettings kind) {
        bad = true;
        incomplete.insert(kind);
    }
};

// The save steps of the settings file, one per part, each on the document read from the file.
// A step returns false when it could not produce its part; the caller then writes nothing.
bool SaveWorkingNoteSection(IniDocument& ini);
bool SaveGroupsSection(IniDocument& ini);
bool SaveMainListSection(IniDocument& ini);
bool SaveTrelloRemoveSection(IniDocument& ini, TQVL_Settings& settings);
bool SaveTrelloSection(IniDocument& ini, TQVL_Settings& settings);
bool SaveBackupIndexSection(IniDocument& ini, const TQVL_Settings& settings);
bool SaveLastTaskSection(IniDocument& ini);
bool SaveMainSection(IniDocument& ini, const TQVL_Settings& settings);
bool SaveRulesSection(IniDocument& ini, const TQVL_Settings& settings);
bool SaveCategoriesSection(IniDocument& ini);

// The load steps, in the order LoadMain takes them.
void LoadMainSection(const IniDocument& ini, TQVL_Settings& settings, SettingsLoadIssues& issues);
void LoadWorkingNoteSection(const IniDocument& ini, SettingsLoadIssues& issues);
void LoadGroupsSection(const IniDocument& ini, SettingsLoadIssues& issues);
void LoadMainListSection(const IniDocument& ini, SettingsLoadIssues& issues);
void LoadCategoriesSection(const IniDocument& ini, SettingsLoadIssues& issues);
void LoadRulesSection(const IniDocument& ini, TQVL_Settings& settings, SettingsLoadIssues& issues);
void LoadTrelloSection(const IniDocument& ini, TQVL_Settings& settings, SettingsLoadIssues& issues);
