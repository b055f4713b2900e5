// The rules engine's rules through "Zorbatik.ini".
#include "core/settings/SettingsLimits.h"
#include "tests/core/settings/SettingsFixture.h"

using namespace Qt::StringLiterals;

namespace {

class RulesSettingsTest : public SettingsFixture {
protected:
    // Writes the text as the settings file, with a fixed byte prefix, and reloads the settings
    // from it.
    void LoadText(const QByteArray& text) {
        WriteIni("\xEF\xBB\xBF" + text);
        Reload();
    }
    // A failed assertion here stops only this helper, not the calling test.
    void SaveRules() {
        settings->AddTask(ssRules);
        ASSERT_TRUE(settings->SaveIt());
    }
};

TEST_F(RulesSettingsTest, EveryRuleTypeAndTriggerKindTravelsThroughTheFile) {
    // Every type once, every trigger kind at least once, values the file format finds awkward.
    const QList<RuleRecord> made = {
        {u"TRL202403010809100001"_s, trNone, {}, {{raNone, u"kept"_s}}},
        {u"TRL202403010809100002"_s,
         trImportantTask,
         {},
         {{raTrelloInBoard, u"B1"_s},
          {raTrelloInList, u"L1"_s},
          {raTrelloLabel, u"LB1"_s},
          {raTrelloArhivedCard, {}},
          {raTitle, u"a = b [c] ; d"_s},
          {raClient, u"CLG202403010809102222"_s},
          {raCategory, u"CTG202403010809105555"_s},
          {raTrelloUserInCard, {}},
          {raTrelloListTitle, QString::fromUtf8("Готово")},
          {raNewTask, {}}}},
        {u"TRL202403010809100003"_s, trCompleted, {}, {{raTrelloArhivedCard, {}}}},
        {u"TRL202403010809100004"_s,
         trClient,
         u"CLG202403010809102222"_s,
         {{raNewTask, {}}, {raTitle, u"x"_s}}},
        {u"TRL202403010809100005"_s, trCategory, u"CTG202403010809105555"_s, {{raNewTask, {}}}},
        {u"TRL202403010809100006"_s, trLabelColor, u"sky"_s, {{raNewTask, {}}}},
        {u"TRL202403010809100007"_s, trGroup, u"GRP202403010809101234"_s, {{raNewTask, {}}}},
        {u"TRL202403010809100008"_s, trGroup, {}, {}},
    };
    // The rules are replaced with these records before saving.
    ReplaceRules(*rules, made);
    SaveRules();

    // [Rules] maps each uid to its type name, and trNone is written as an empty value. Triggers
    // are stored as numbered T and V keys from 1, so T4 is the fourth trigger and V5 holds the
    // fifth trigger's value with "=", brackets and ";" kept.
    const IniDocument ini = ReadIniDoc();
    EXPECT_EQ(ini.ReadString(u"Rules"_s, u"TRL202403010809100006"_s), u"trLabelColor"_s);
    EXPECT_EQ(ini.ReadString(u"Rules"_s, u"TRL202403010809100001"_s), QString());
    EXPECT_EQ(ini.ReadString(u"Rule_Settings_TRL202403010809100006"_s, u"Value"_s), u"sky"_s);
    EXPECT_EQ(ini.ReadString(u"Rule_Values_TRL202403010809100002"_s, u"T4"_s), u"raTrelloArhivedCard"_s);
    EXPECT_EQ(ini.ReadString(u"Rule_Values_TRL202403010809100002"_s, u"V5"_s), u"a = b [c] ; d"_s);

    // After reloading, the records equal those saved.
    Reload();
    EXPECT_EQ(rules->RuleRecords(), made);
    // A rule made from the file is a whole engine rule: it has its caption.
    EXPECT_EQ(rules->FindRuleByID(u"TRL202403010809100006"_s)->Title(), u"Label color - Sky"_s);
}

TEST_F(RulesSettingsTest, BadRulesLoadWhatCanBeReadAndSavingKeepsIt) {
    // As many rules as the program keeps, four of them bad.
    constexpr int kFiller = int(kMaxRules) - 4;
    // R1 appears twice. R2 and R4 name unknown types, and R3 is empty.
    QByteArray text = "[Rules]\r\nR1=trClient\r\nR2=trHack\r\nR3=\r\nR1=trGroup\r\nR4=trTitle\r\n";
    for (int i = 0; i < kFiller; ++i)
        text += "TRL" + QByteArray::number(100000 + i) + "=trImportantTask\r\n";
    text += "\r\n[Rule_Settings_R1]\r\nValue=\r\n\r\n"
            "[Rule_Values_R1]\r\nT1=raBogus\r\nV1=v\r\nT2=raTitle\r\nV2=\r\nT3=raTitle\r\nV3=bug\r\n\r\n"
            "[Rule_Values_R2]\r\nT1=raTitle\r\nV1=two\r\n\r\n";
    for (int i = 0; i < kFiller; ++i)
        text += "[Rule_Values_TRL" + QByteArray::number(100000 + i) + "]\r\nT1=raTitle\r\nV1=n" +
                QByteArray::number(i) + "\r\n\r\n";
    LoadText(text);

    const QList<RuleRecord> loaded = rules->RuleRecords();
    ASSERT_EQ(loaded.size(), kMaxRules);
    // R1 keeps the type from its first line. The bogus trigger kind becomes raNone with its value,
    // and an empty title value is kept.
    EXPECT_EQ(loaded[0],
              (RuleRecord{u"R1"_s, trClient, {}, {{raNone, u"v"_s}, {raTitle, {}}, {raTitle, u"bug"_s}}}));
    // An unknown type becomes trNone, and its triggers are kept.
    EXPECT_EQ(loaded[1], (RuleRecord{u"R2"_s, trNone, {}, {{raTitle, u"two"_s}}}));
    EXPECT_EQ(loaded[2].type, trNone);
    EXPECT_EQ(loaded[3].type, trNone);
    EXPECT_EQ(loaded.last(), (RuleRecord{u"TRL100995"_s, trImportantTask, {}, {{raTitle, u"n995"_s}}}));
    // One line for each name that could not be read.
    EXPECT_EQ(LogCount(u"Rule of unknown type: R2"_s), 1);
    EXPECT_EQ(LogCount(u"Rule of unknown type: R4"_s), 1);
    EXPECT_EQ(LogCount(u"Rule trigger of unknown kind: R1"_s), 1);
    // Only three lines mention "unknown": the empty R3 gives trNone without a log line.
    EXPECT_EQ(logLines.filter(u"unknown"_s).size(), 3);

    // A client rule without a client is broken, and stays stored as it was.
    rules->CheckForBroken();
    EXPECT_TRUE(rules->FindRuleByID(u"R1"_s)->Broken());

    // Saving and reloading give back the same records, including the broken rule and the unread
    // names.
    SaveRules();
    Reload();
    EXPECT_EQ(rules->RuleRecords(), loaded);
}

} // namespace
