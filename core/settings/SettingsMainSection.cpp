// The "Main" section, the working note and the main list.
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsIniValues.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TokenScrambler.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/trello/TrelloConsumer.h"
#include "lang/IniDocument.h"

#include <array>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kWorkingNotes = QStringLiteral("WorkingNotes");
const QString kMainList = QStringLiteral("MainList");

// Idle minutes used when the file has none or holds a value outside 0 to 60.
constexpr int kDefaultIdleMinutes = 4;

// Ties a label key name to its base colour; the shade suffix is added when the keys are walked.
struct LabelKey {
    QLatin1StringView name;
    TLabelColors color;
};

// The file's order of the label keys: ten plain, then ten light, then ten dark.
constexpr std::array<LabelKey, 10> kLabelKeys = {{
    {QLatin1StringView("Label_Yellow"), lcYellow},
    {QLatin1StringView("Label_Blue"), lcBlue},
    {QLatin1StringView("Label_Red"), lcRed},
    {QLatin1StringView("Label_Orange"), lcOrange},
    {QLatin1StringView("Label_Black"), lcBlack},
    {QLatin1StringView("Label_Sky"), lcSky},
    {QLatin1StringView("Label_Pink"), lcPink},
    {QLatin1StringView("Label_Lime"), lcLime},
    {QLatin1StringView("Label_Green"), lcGreen},
    {QLatin1StringView("Label_Purple"), lcPurple},
}};

// Visits up to thirty label keys, each base name with suffix "", "_Light" and "_Dark" (e.g.
// "Label_Blue_Light"), and skips colours that have no label object. Save and load both go through
// it, so key names and order match.
template <typename Visit> void ForEachLabelKey(Visit&& visit) {
    constexpr std::array<std::pair<LabelShade, QLatin1StringView>, 3> shades = {{
        {LabelShade::Base, QLatin1StringView("")},
        {LabelShade::Light, QLatin1StringView("_Light")},
        {LabelShade::Dark, QLatin1StringView("_Dark")},
    }};
    for (const auto& [shade, suffix] : shades) {
        for (const LabelKey& key : kLabelKeys) {
            if (TZB_ColorLabel* label = ColorLabelOf(ColorWithShade(key.color, shade)))
                visit(QString(key.name) + suffix, *label);
        }
    }
}

} // namespace

bool SaveWorkingNoteSection(IniDocument& ini) {
    // The section is erased first, so an empty note leaves no "nt_0" key behind.
    ini.EraseSection(kWorkingNotes);
    if (TaskStore && !TaskStore->fWorkingNote.isEmpty())
        WriteIniBytes(ini, kWorkingNotes, QStringLiteral("nt_0"), TaskStore->fWorkingNote);
    return true;
}

bool SaveMainListSection(IniDocument& ini) {
    // With no store an empty list is written, so the value is still replaced; the result is false
    // only when compression fails.
    const QStringList lines = TaskStore ? TaskStore->fMainList : QStringList();
    return WriteIniCompressedLines(ini, kMainList, QStringLiteral("Value"), lines);
}

bool SaveBackupIndexSection(IniDocument& ini, const TQVL_Settings& settings) {
    WriteIniInt(ini, kMain, QStringLiteral("BackupIndex"), settings.CurrentIndex());
    return true;
}

bool SaveLastTaskSection(IniDocument& ini) {
    // With no store an empty string is written, clearing any earlier task.
    ini.WriteString(kMain, QStringLiteral("LastTask"), TaskStore ? TaskStore->fLastActiveTask : QString());
    return true;
}

bool SaveMainSection(IniDocument& ini, const TQVL_Settings& settings) {
    ini.WriteString(kMain, QStringLiteral("LanguageName"), settings.LanguageName());
    WriteIniBool(ini, kMain, QStringLiteral("LanguageLocal"), settings.LanguageLocal());
    WriteIniBool(ini, kMain, QStringLiteral("AppBetaCheck"), st_AppBetaCheck);
    // Set by hand; kept through saves.
    if (!settings.UpdateIndexUrl().isEmpty())
        ini.WriteString(kMain, QStringLiteral("UpdateIndexUrl"), settings.UpdateIndexUrl());
    // An empty API key deletes the key, so a key removed in the program does not stay in the file.
    if (!settings.TrelloApiKey().isEmpty())
        ini.WriteString(kMain, TrelloApiKeyName(), settings.TrelloApiKey());
    else
        ini.DeleteKey(kMain, TrelloApiKeyName());
    // The secret is passed through ScrambleString before it is stored, and LoadMainSection
    // reverses it with UnscrambleString.
    if (!settings.TrelloSecretInFile().isEmpty())
        ini.WriteString(kMain, TrelloSecretInFileName(), ScrambleString(settings.TrelloSecretInFile()));
    else
        ini.DeleteKey(kMain, TrelloSecretInFileName());
    WriteIniStamp(ini, kMain, QStringLiteral("LastUpdateCheck"), st_LastUpdateCheck);
    WriteIniBool(ini, kMain, QStringLiteral("ntf_OnStart"), st_ntf_OnStart);
    WriteIniBool(ini, kMain, QStringLiteral("ntf_OnStop"), st_ntf_OnStop);
    WriteIniBool(ini, kMain, QStringLiteral("ntf_OnTimeToComplete"), st_ntf_OnTimeToComplete);
    WriteIniBool(ini, kMain, QStringLiteral("Kanban"), st_Kanban);
    ForEachLabelKey([&ini](const QString& key, const TZB_ColorLabel& label) {
        ini.WriteString(kMain, key, label.UserTitle);
    });
    // Only the emergency copy carries the idle minutes, and only when the file had them.
    if (settings.fWriteIdleInterval && settings.fIdleIntervalInFile && TaskStore)
        WriteIniInt(ini, kMain, QStringLiteral("IdleInterval"), TaskStore->st_IdleTaskTime);
    return true;
}

void LoadMainSection(const IniDocument& ini, TQVL_Settings& settings, SettingsLoadIssues& issues) {
    bool bad = false;
    // A missing value gives 1; one outside 1 to MaxIndex also gives 1, as when 0 or a number past
    // the last slot is stored.
    const int backupIndex = ReadIniInt(ini, kMain, QStringLiteral("BackupIndex"), 1, &bad);
    settings.fCurrentIndex = backupIndex >= 1 && backupIndex <= settings.MaxIndex() ? backupIndex : 1;

    // Presence is recorded before the read because the default below would otherwise hide whether
    // the file had the key.
    settings.fIdleIntervalInFile = ini.ValueExists(kMain, QStringLiteral("IdleInterval"));
    const int idle = ReadIniInt(ini, kMain, QStringLiteral("IdleInterval"), kDefaultIdleMinutes, &bad);
    if (TaskStore)
        TaskStore->st_IdleTaskTime = idle >= 0 && idle <= 60 ? idle : kDefaultIdleMinutes;

    settings.fLanguageName = ini.ReadString(kMain, QStringLiteral("LanguageName"));
    // Missing flags default as written here: the local language and all three notifications on,
    // beta check and Kanban off.
    settings.fLanguageLocal = ReadIniBool(ini, kMain, QStringLiteral("LanguageLocal"), true, &bad);
    st_AppBetaCheck = ReadIniBool(ini, kMain, QStringLiteral("AppBetaCheck"), false, &bad);
    // URL, API key and secret are trimmed, so blanks at the ends do not reach them.
    settings.fUpdateIndexUrl = ini.ReadString(kMain, QStringLiteral("UpdateIndexUrl")).trimmed();
    settings.fTrelloApiKey = ini.ReadString(kMain, TrelloApiKeyName()).trimmed();
    settings.fTrelloSecretInFile =
        UnscrambleString(ini.ReadString(kMain, TrelloSecretInFileName())).trimmed();
    st_LastUpdateCheck = ReadIniStamp(ini, kMain, QStringLiteral("LastUpdateCheck"), &bad);
    if (TaskStore)
        TaskStore->fLastActiveTask = ini.ReadString(kMain, QStringLiteral("LastTask"));
    st_ntf_OnStart = ReadIniBool(ini, kMain, QStringLiteral("ntf_OnStart"), true, &bad);
    st_ntf_OnStop = ReadIniBool(ini, kMain, QStringLiteral("ntf_OnStop"), true, &bad);
    st_ntf_OnTimeToComplete = ReadIniBool(ini, kMain, QStringLiteral("ntf_OnTimeToComplete"), true, &bad);
    st_Kanban = ReadIniBool(ini, kMain, QStringLiteral("Kanban"), false, &bad);
    ForEachLabelKey(
        [&ini](const QString& key, TZB_ColorLabel& label) { label.UserTitle = ini.ReadString(kMain, key); });
    if (bad)
        issues.Bad();
}

void LoadWorkingNoteSection(const IniDocument& ini, SettingsLoadIssues& issues) {
    // A missing key leaves the note in memory as it is, rather than clearing it.
    if (!TaskStore || !ini.ValueExists(kWorkingNotes, QStringLiteral("nt_0")))
        return;
    bool bad = false;
    const QByteArray note = ReadIniBytes(ini, kWorkingNotes, QStringLiteral("nt_0"), &bad);
    if (bad) {
        // The note in the file stays until the user saves a new one.
        issues.Incomplete(ssWorkingNote);
        return;
    }
    TaskStore->fWorkingNote = note;
}

void LoadMainListSection(const IniDocument& ini, SettingsLoadIssues& issues) {
    if (!TaskStore)
        return;
    bool bad = false;
    QStringList lines = ReadIniCompressedLines(ini, kMainList, QStringLiteral("Value"), &bad);
    // Damage marks the main list as incomplete, yet whatever was read, possibly nothing, still
    // replaces the list in memory.
    if (bad)
        issues.Incomplete(ssMainList);
    TaskStore->fMainList = std::move(lines);
}
