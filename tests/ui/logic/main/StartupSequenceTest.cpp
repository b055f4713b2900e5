/*
 * Drives StartupSequence through a host fake that records each step by name, and checks the order
 * and branches of the start. FormCreate builds the window and, unless the data folder needs the
 * wizard, sets the application to work: paths, restore recovery, settings and the full load.
 * FormShow then runs once: it opens the wizard or the first message that applies, asks about an
 * unreadable database, and starts the Trello sign-in read without waiting for it. SetAppToWork
 * finishes a start after the wizard, and StoredTrelloSignInRead applies the sign-in later. The
 * globals AppStarting, DBCreateFailed, DBOpenFailed and NoSaveOnClose are set and cleared around
 * each test.
 */
#include "ui/logic/main/StartupSequence.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/trello/TrelloData.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records every step the sequence asks for, by name.
class RecordingHost final : public StartupHost {
public:
    // Each host call appends its name here; a step with an argument appends it after a space.
    QStringList steps;
    // The answers the sequence reads. Tests may change them midway, as when the database turns
    // unreadable after the wizard.
    bool needWizard = false;
    bool unreadable = false;
    bool answerYes = true;
    bool replaceWorks = true;
    bool terminationPending = false;
    // "-" means no emergency copy is waiting: with it the first show ends at EmergencyCopyStamp
    // and opens no restore.
    QString stamp = u"-"_s;
    // Each message page as "title / text", so tests can tell which database failure was named.
    QStringList messages;

    void PrepareWindow() override { Step(u"PrepareWindow"_s); }
    void ChooseDataFolder() override { Step(u"ChooseDataFolder"_s); }
    bool DataFolderNeedsWizard() const override { return needWizard; }
    void CreateTrelloClient() override { Step(u"CreateTrelloClient"_s); }
    void SelectStoredLanguage() override { Step(u"SelectStoredLanguage"_s); }
    void BuildPanels() override { Step(u"BuildPanels"_s); }
    void ApplyLanguage() override { Step(u"ApplyLanguage"_s); }
    void ConfigurePopupsAndLinks() override { Step(u"ConfigurePopupsAndLinks"_s); }
    void BindNoteEditorActions() override { Step(u"BindNoteEditorActions"_s); }
    void CreateVersionChecker() override { Step(u"CreateVersionChecker"_s); }
    void SetDataPaths() override { Step(u"SetDataPaths"_s); }
    void RecoverInterruptedRestore() override { Step(u"RecoverInterruptedRestore"_s); }
    void TellInterruptedRestore() override { Step(u"TellInterruptedRestore"_s); }
    void TellJournalSetAside() override { Step(u"TellJournalSetAside"_s); }
    void InstallIdleSource() override { Step(u"InstallIdleSource"_s); }
    void WireVersionChecker() override { Step(u"WireVersionChecker"_s); }
    void SetPopupCloseGlyph() override { Step(u"SetPopupCloseGlyph"_s); }
    void DayRestart() override { Step(u"DayRestart"_s); }
    void WireNotifyManager() override { Step(u"WireNotifyManager"_s); }
    void WireTaskStoreEvents() override { Step(u"WireTaskStoreEvents"_s); }
    void LoadSettings() override { Step(u"LoadSettings"_s); }
    void StartUpUpdateCheck() override { Step(u"StartUpUpdateCheck"_s); }
    void FullLoad() override { Step(u"FullLoad"_s); }
    void SetTrelloConnected() override { Step(u"SetTrelloConnected"_s); }
    void SaveAllSettings() override { Step(u"SaveAllSettings"_s); }
    QString EmergencyCopyStamp() override {
        Step(u"EmergencyCopyStamp"_s);
        return stamp;
    }
    void OpenEmergencyRestore(const QString& value) override { Step(u"OpenEmergencyRestore "_s + value); }
    void UnblockTrelloTimer() override { Step(u"UnblockTrelloTimer"_s); }
    bool DatabaseUnreadable() const override { return unreadable; }
    bool AskReplaceUnreadableDatabase() override {
        Step(u"AskReplaceUnreadableDatabase"_s);
        return answerYes;
    }
    bool ReplaceUnreadableDatabase() override {
        Step(u"ReplaceUnreadableDatabase"_s);
        // A working replacement leaves the database readable; a failing one leaves it unreadable.
        unreadable = !replaceWorks;
        return replaceWorks;
    }
    void EndWithoutSaving() override { Step(u"EndWithoutSaving"_s); }
    bool TerminationPending() const override { return terminationPending; }
    void CreateTrayIcon() override { Step(u"CreateTrayIcon"_s); }
    void PrepareDialogPages() override { Step(u"PrepareDialogPages"_s); }
    void ApplyRulesToOpenTasks() override { Step(u"ApplyRulesToOpenTasks"_s); }
    void ShowTodayAndActiveTask() override { Step(u"ShowTodayAndActiveTask"_s); }
    void OpenWizard() override { Step(u"OpenWizard"_s); }
    void ShowMessagePage(const QString& title, const QString& text) override {
        Step(u"ShowMessagePage"_s);
        messages.append(title + u" / "_s + text);
    }
    void ReadStoredTrelloSignIn() override { Step(u"ReadStoredTrelloSignIn"_s); }
    void ApplyTrelloSignIn(const TrelloSignIn& signIn) override {
        // Records only the user name, which is enough to tell which sign-in was applied.
        Step(u"ApplyTrelloSignIn "_s + signIn.userName);
    }

    // Gives -1 for a step never recorded, which the normal-start test relies on to show
    // SaveAllSettings did not run.
    qsizetype IndexOf(const QString& step, qsizetype from = 0) const { return steps.indexOf(step, from); }
    // For steps that run twice, such as the language steps before and after the settings load.
    qsizetype LastIndexOf(const QString& step) const { return steps.lastIndexOf(step); }

private:
    void Step(const QString& name) { steps.append(name); }
};

class StartupSequenceTest : public ::testing::Test {
protected:
    // The English texts fix the lng_ strings compared in the message tests. AppStarting is set
    // because the first show clears it.
    void SetUp() override {
        SetAppTextsEn();
        AppStarting = true;
        DBCreateFailed = false;
        DBOpenFailed = false;
    }
    void TearDown() override {
        DBCreateFailed = false;
        DBOpenFailed = false;
        NoSaveOnClose = false;
        // Drops the log sink the termination test installs, whose lambda refers to a list local to
        // that test.
        SetLogSink({});
    }

    RecordingHost host;
    // One sequence per test. Tests that need another run build their own host and sequence, since
    // FormShow runs only once per sequence.
    StartupSequence sequence;
};

TEST_F(StartupSequenceTest, NormalStartRunsEveryStepInItsOrder) {
    sequence.FormCreate(host);

    // SelectStoredLanguage and ApplyLanguage appear twice: once while the window is built, and
    // again after LoadSettings has read the stored choice.
    const QStringList expected = {
        u"PrepareWindow"_s,
        u"ChooseDataFolder"_s,
        u"CreateTrelloClient"_s,
        u"SelectStoredLanguage"_s,
        u"BuildPanels"_s,
        u"ApplyLanguage"_s,
        u"ConfigurePopupsAndLinks"_s,
        // setting the application to work
        u"CreateVersionChecker"_s,
        u"SetDataPaths"_s,
        u"RecoverInterruptedRestore"_s,
        u"InstallIdleSource"_s,
        u"WireVersionChecker"_s,
        u"SetPopupCloseGlyph"_s,
        u"DayRestart"_s,
        u"WireNotifyManager"_s,
        u"WireTaskStoreEvents"_s,
        u"LoadSettings"_s,
        u"StartUpUpdateCheck"_s,
        u"FullLoad"_s,
        u"SetTrelloConnected"_s,
        u"SelectStoredLanguage"_s,
        u"ApplyLanguage"_s,
        u"UnblockTrelloTimer"_s,
        u"TellInterruptedRestore"_s,
        u"TellJournalSetAside"_s,
        // back in the creation handler
        u"BindNoteEditorActions"_s,
    };
    EXPECT_EQ(host.steps, expected);
    EXPECT_FALSE(sequence.f_NeedWizard());
    EXPECT_TRUE(sequence.AppSetToWork());
}

TEST_F(StartupSequenceTest, NormalStartReadsSettingsBeforeTheListAndTheLanguageAfterThem) {
    sequence.FormCreate(host);

    const qsizetype settings = host.IndexOf(u"LoadSettings"_s);
    ASSERT_GE(settings, 0);
    // Paths first: the settings file and the log must be known before anything is read, and an
    // interrupted restore is put in order before either file is read.
    EXPECT_LT(host.IndexOf(u"SetDataPaths"_s), host.IndexOf(u"RecoverInterruptedRestore"_s));
    EXPECT_LT(host.IndexOf(u"RecoverInterruptedRestore"_s), settings);
    EXPECT_LT(settings, host.IndexOf(u"FullLoad"_s));
    // The language chosen in the settings file, applied after reading it.
    EXPECT_GT(host.LastIndexOf(u"SelectStoredLanguage"_s), settings);
    EXPECT_GT(host.LastIndexOf(u"ApplyLanguage"_s), host.LastIndexOf(u"SelectStoredLanguage"_s));
    // The event handlers are wired before the database raises any event.
    EXPECT_LT(host.IndexOf(u"WireTaskStoreEvents"_s), host.IndexOf(u"FullLoad"_s));
    EXPECT_LT(host.IndexOf(u"DayRestart"_s), host.IndexOf(u"FullLoad"_s));
    // A normal start reads the settings but never writes them all back.
    EXPECT_EQ(host.IndexOf(u"SaveAllSettings"_s), -1);
}

TEST_F(StartupSequenceTest, EmptyDataFolderLoadsNothingBeforeTheWizardEnds) {
    host.needWizard = true;
    sequence.FormCreate(host);

    EXPECT_TRUE(sequence.f_NeedWizard());
    EXPECT_FALSE(sequence.AppSetToWork());
    // Nothing of the data is read or wired while the wizard is still to come.
    for (const QString& step : {u"SetDataPaths"_s, u"LoadSettings"_s, u"StartUpUpdateCheck"_s, u"FullLoad"_s,
                                u"WireTaskStoreEvents"_s})
        EXPECT_FALSE(host.steps.contains(step)) << step.toStdString();
    // The system's language is still chosen for the wizard itself.
    EXPECT_TRUE(host.steps.contains(u"SelectStoredLanguage"_s));

    host.steps.clear();
    // The first show opens the wizard instead of loading the list or offering an emergency copy.
    sequence.FormShow(host);
    EXPECT_TRUE(host.steps.contains(u"OpenWizard"_s));
    EXPECT_FALSE(host.steps.contains(u"FullLoad"_s));
    EXPECT_FALSE(host.steps.contains(u"EmergencyCopyStamp"_s));
}

TEST_F(StartupSequenceTest, WizardFinishReadsSettingsOnlyWhenReusingData) {
    struct Case {
        bool reuseData;
        bool expectLoad;
    };
    // A fresh host and sequence per case, since the first show runs only once per sequence.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        RecordingHost wizardHost;
        StartupSequence wizardSequence;
        wizardHost.needWizard = true;
        wizardSequence.FormCreate(wizardHost);
        wizardSequence.FormShow(wizardHost);
        // Cleared so that only what SetAppToWork records remains.
        wizardHost.steps.clear();

        wizardSequence.SetAppToWork(wizardHost, true, c.reuseData);

        SCOPED_TRACE(c.reuseData);
        EXPECT_EQ(wizardHost.steps.contains(u"LoadSettings"_s), c.expectLoad);
        EXPECT_EQ(wizardHost.steps.contains(u"StartUpUpdateCheck"_s), c.expectLoad);
        if (c.expectLoad) {
            EXPECT_LT(wizardHost.IndexOf(u"LoadSettings"_s), wizardHost.IndexOf(u"FullLoad"_s));
        }
        // The wizard chose the language; all settings are written at once, after the load.
        EXPECT_FALSE(wizardHost.steps.contains(u"SelectStoredLanguage"_s));
        EXPECT_GT(wizardHost.IndexOf(u"SaveAllSettings"_s), wizardHost.IndexOf(u"FullLoad"_s));
        EXPECT_GT(wizardHost.IndexOf(u"EmergencyCopyStamp"_s), wizardHost.IndexOf(u"SaveAllSettings"_s));
        // The wizard lets the Trello timer run itself.
        EXPECT_FALSE(wizardHost.steps.contains(u"UnblockTrelloTimer"_s));
        // Reused data may hold a signed-in profile, read now that the window shows.
        EXPECT_EQ(wizardHost.steps.contains(u"ReadStoredTrelloSignIn"_s), c.expectLoad);
        if (c.expectLoad) {
            EXPECT_GT(wizardHost.IndexOf(u"ReadStoredTrelloSignIn"_s), wizardHost.IndexOf(u"LoadSettings"_s));
        }
    }
}

TEST_F(StartupSequenceTest, WizardFinishOffersAWaitingEmergencyCopy) {
    host.needWizard = true;
    host.stamp = u"20240312101500"_s;
    sequence.FormCreate(host);
    sequence.FormShow(host);

    sequence.SetAppToWork(host, true, false);

    // After the wizard, a waiting emergency copy is offered as the last step, with its stamp
    // passed through.
    EXPECT_EQ(host.steps.last(), u"OpenEmergencyRestore 20240312101500"_s);
}

TEST_F(StartupSequenceTest, FirstShowOpensTheFirstMessageThatApplies) {
    struct Case {
        const char* name;
        bool needWizard;
        bool createFailed;
        bool openFailed;
        const char* stamp;
        const char* expected; // the last step
    };
    // The wizard beats both database failures, either failure beats the emergency copy offer, and
    // with the stamp "-" nothing opens, so the show ends at EmergencyCopyStamp.
    const Case cases[] = {
        {"wizard wins over everything", true, true, true, "20240101000000", "OpenWizard"},
        {"create failure", false, true, true, "20240101000000", "ShowMessagePage"},
        {"open failure", false, false, true, "20240101000000", "ShowMessagePage"},
        {"emergency copy", false, false, false, "20240101000000", "OpenEmergencyRestore 20240101000000"},
        {"nothing to say", false, false, false, "-", "EmergencyCopyStamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost caseHost;
        StartupSequence caseSequence;
        caseHost.needWizard = c.needWizard;
        caseHost.stamp = QString::fromLatin1(c.stamp);
        caseSequence.FormCreate(caseHost);
        // The failure flags are set after FormCreate, as a load would leave them, and before the
        // show reads them. AppStarting is set again because the previous case's show cleared it.
        DBCreateFailed = c.createFailed;
        DBOpenFailed = c.openFailed;
        AppStarting = true;
        caseHost.steps.clear();

        caseSequence.FormShow(caseHost);

        EXPECT_EQ(caseHost.steps.last(), QString::fromLatin1(c.expected));
        EXPECT_FALSE(AppStarting);
        // The pages exist before anything opens on them.
        EXPECT_LT(caseHost.IndexOf(u"PrepareDialogPages"_s), caseHost.IndexOf(u"ShowTodayAndActiveTask"_s));
    }
}

TEST_F(StartupSequenceTest, FirstShowNamesWhichDatabaseFailure) {
    sequence.FormCreate(host);
    DBCreateFailed = true;
    sequence.FormShow(host);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], lng_frmDlg_CriticalTitle + u" / "_s + lng_frmDlg_CriticalCreateDB);

    RecordingHost openHost;
    StartupSequence openSequence;
    openSequence.FormCreate(openHost);
    // A second run with DBCreateFailed cleared, so only the open failure applies and its own text
    // is shown.
    DBCreateFailed = false;
    DBOpenFailed = true;
    openSequence.FormShow(openHost);
    ASSERT_EQ(openHost.messages.size(), 1);
    EXPECT_EQ(openHost.messages[0], lng_frmDlg_CriticalTitle + u" / "_s + lng_frmDlg_CriticalOpenDB);
}

TEST_F(StartupSequenceTest, FirstShowRunsOnce) {
    sequence.FormCreate(host);
    sequence.FormShow(host);
    const qsizetype afterFirst = host.steps.size();
    // A second show records nothing, so the tray icon is made once.
    sequence.FormShow(host);
    EXPECT_EQ(host.steps.size(), afterFirst);
    EXPECT_EQ(host.steps.count(u"CreateTrayIcon"_s), 1);
}

// The secret service holding the Trello token may take seconds or ask the user something: the
// start asks for the token only once the window shows, and goes on without the answer.
TEST_F(StartupSequenceTest, TheStoredTrelloSignInIsReadAfterTheWindowShowsAndNotWaitedFor) {
    sequence.FormCreate(host);
    EXPECT_FALSE(host.steps.contains(u"ReadStoredTrelloSignIn"_s));

    host.steps.clear();
    sequence.FormShow(host);
    const qsizetype read = host.IndexOf(u"ReadStoredTrelloSignIn"_s);
    ASSERT_GE(read, 0);
    EXPECT_EQ(host.steps.count(u"ReadStoredTrelloSignIn"_s), 1);
    // The read starts only after today's list and the active task are shown.
    EXPECT_GT(read, host.IndexOf(u"ShowTodayAndActiveTask"_s));
    // The start-up ran to its end while the answer is still out.
    EXPECT_TRUE(sequence.FirstShowDone());
    EXPECT_FALSE(AppStarting);
    EXPECT_EQ(host.steps.last(), u"EmergencyCopyStamp"_s);
    EXPECT_FALSE(host.steps.contains(u"SetTrelloConnected"_s));

    host.steps.clear();
    TrelloSignIn signIn;
    signIn.token = u"tok"_s;
    signIn.tokenSecret = u"sec"_s;
    signIn.userName = u"ann"_s;
    // The sign-in arrives later; applying it is what marks the Trello client connected here.
    sequence.StoredTrelloSignInRead(host, signIn);
    EXPECT_EQ(host.steps, (QStringList{u"ApplyTrelloSignIn ann"_s, u"SetTrelloConnected"_s}));
}

TEST_F(StartupSequenceTest, TheWizardsFirstShowReadsNoTrelloSignIn) {
    host.needWizard = true;
    sequence.FormCreate(host);
    sequence.FormShow(host);
    // The wizard's first show reads no sign-in; a start after the wizard that reuses data reads it
    // instead.
    EXPECT_FALSE(host.steps.contains(u"ReadStoredTrelloSignIn"_s));
}

// An unreadable database is found while the window is created, before there is anywhere to ask.
TEST_F(StartupSequenceTest, UnreadableDatabaseIsAskedAtFirstShowBeforeTheListIsUsed) {
    host.unreadable = true;
    sequence.FormCreate(host);
    EXPECT_FALSE(host.steps.contains(u"AskReplaceUnreadableDatabase"_s));
    // The question waits for the first show, once the dialog pages exist.
    EXPECT_TRUE(sequence.UnreadableQuestionPending());

    host.steps.clear();
    sequence.FormShow(host);

    const qsizetype ask = host.IndexOf(u"AskReplaceUnreadableDatabase"_s);
    ASSERT_GE(ask, 0);
    EXPECT_GT(ask, host.IndexOf(u"PrepareDialogPages"_s));
    EXPECT_LT(ask, host.IndexOf(u"ApplyRulesToOpenTasks"_s));
    // "Yes": an empty database in place of the damaged one, and the list loaded again.
    EXPECT_EQ(host.steps.at(ask + 1), u"ReplaceUnreadableDatabase"_s);
    EXPECT_EQ(host.steps.at(ask + 2), u"FullLoad"_s);
    EXPECT_FALSE(sequence.UnreadableQuestionPending());
    // After a successful replacement no open failure is reported.
    EXPECT_FALSE(DBOpenFailed);
}

TEST_F(StartupSequenceTest, UnreadableDatabaseAnsweredNoEndsWithoutGoingOn) {
    host.unreadable = true;
    host.answerYes = false;
    sequence.FormCreate(host);
    host.steps.clear();

    sequence.FormShow(host);

    // Answering no ends the start at once: no replacement, no list shown, no sign-in read.
    EXPECT_EQ(host.steps.last(), u"EndWithoutSaving"_s);
    EXPECT_TRUE(sequence.EndedWithoutSaving());
    EXPECT_FALSE(host.steps.contains(u"ReadStoredTrelloSignIn"_s));
    EXPECT_FALSE(host.steps.contains(u"ReplaceUnreadableDatabase"_s));
    EXPECT_FALSE(host.steps.contains(u"ShowTodayAndActiveTask"_s));
}

TEST_F(StartupSequenceTest, UnreadableDatabaseThatCannotBeReplacedIsReportedAsNotOpened) {
    host.unreadable = true;
    host.replaceWorks = false;
    sequence.FormCreate(host);

    sequence.FormShow(host);

    // A failed replacement is reported as an open failure, with the open-database text on the
    // message page.
    EXPECT_TRUE(DBOpenFailed);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].endsWith(lng_frmDlg_CriticalOpenDB));
}

TEST_F(StartupSequenceTest, UnreadableDatabaseAfterTheWizardIsAskedAtOnce) {
    host.needWizard = true;
    sequence.FormCreate(host);
    sequence.FormShow(host);
    host.unreadable = true;
    host.steps.clear();

    sequence.SetAppToWork(host, true, true);

    const qsizetype ask = host.IndexOf(u"AskReplaceUnreadableDatabase"_s);
    ASSERT_GE(ask, 0);
    // After the wizard the window already shows, so the question comes directly after FullLoad.
    EXPECT_EQ(host.IndexOf(u"FullLoad"_s), ask - 1);
    EXPECT_FALSE(sequence.UnreadableQuestionPending());
}

// A termination signal that came while the data loaded (SIGTERM from a logout or `kill`): the
// start stops after the load, the close the event loop then runs saves nothing, and no
// question, offer or wizard opens meanwhile.
class TerminationDuringTheLoad : public StartupSequenceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TerminationDuringTheLoad, StopsTheStartAndTheCloseSavesNothing) {
    // Runs with a readable and with an unreadable database; both stop after the load, and the
    // unreadable question is never asked.
    host.unreadable = GetParam();
    host.stamp = u"20240301120000"_s;
    host.terminationPending = true;
    QStringList log;
    // Collects log lines into a local list; TearDown removes the sink before the list goes away.
    SetLogSink([&log](const QString& line) { log.append(line); });
    NoSaveOnClose = false;

    sequence.FormCreate(host);

    EXPECT_TRUE(sequence.StartInterrupted());
    EXPECT_TRUE(NoSaveOnClose);
    const qsizetype load = host.IndexOf(u"FullLoad"_s);
    ASSERT_GE(load, 0);
    // Only the creation handler's own last step follows the load.
    EXPECT_EQ(host.steps.mid(load + 1), QStringList{u"BindNoteEditorActions"_s});
    EXPECT_EQ(log,
              QStringList{u"App start: a termination signal came during the load, closing without saving"_s});

    host.steps.clear();
    sequence.FormShow(host);
    // With the start interrupted, the first show records nothing.
    EXPECT_TRUE(host.steps.isEmpty()) << host.steps.join(u", "_s).toStdString();
}

// Names the two instances after the parameter.
INSTANTIATE_TEST_SUITE_P(StartupSequence, TerminationDuringTheLoad, ::testing::Bool(), [](const auto& param) {
    return param.param ? "UnreadableDatabase" : "ReadableDatabase";
});

TEST_F(StartupSequenceTest, TerminationAfterTheWizardStopsTheStartBeforeSavingTheSettings) {
    host.needWizard = true;
    sequence.FormCreate(host);
    host.steps.clear();
    host.terminationPending = true;

    // The termination is seen after the load, so the start stops before SaveAllSettings and the
    // close is set to save nothing.
    sequence.SetAppToWork(host, true, true);

    EXPECT_EQ(host.steps.last(), u"FullLoad"_s);
    EXPECT_FALSE(host.steps.contains(u"SaveAllSettings"_s));
    EXPECT_TRUE(NoSaveOnClose);
}

} // namespace
