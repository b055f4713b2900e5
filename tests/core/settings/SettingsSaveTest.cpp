#include "tests/core/settings/SettingsSampleData.h"

#include "core/database/StreamCompression.h"
#include "core/settings/SettingsLimits.h"

#include "lang/LangTexts.h"

#include "tests/support/RecordingNotifier.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString GoldenPath(const char* name) {
    return QStringLiteral(ZB_TEST_DATA_DIR "/settings/") + QString::fromLatin1(name);
}

// Golden files are kept with plain line ends and no byte-order mark, so they read well; the
// file written must be exactly that with a mark and CR LF.
QByteArray ExpectedFromGolden(const char* name) {
    QFile file(GoldenPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return "missing golden file " + QByteArray(name);
    QByteArray text = file.readAll();
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return "\xEF\xBB\xBF" + text;
}

void UpdateGoldenIfAsked(const char* name, const QByteArray& written) {
    if (qEnvironmentVariableIsEmpty("ZB_UPDATE_SETTINGS_GOLDEN"))
        return;
    QByteArray text = written.mid(3);
    text.replace("\r\n", "\n");
    QFile file(GoldenPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class SettingsSaveTest : public SettingsFixture {
protected:
    QStringList DecompressedLines(const IniDocument& ini, const QString& section) {
        QByteArray packed = QByteArray::fromHex(ini.ReadString(section, u"Value"_s).toLatin1());
        QByteArray bytes;
        if (DecompressStream(packed, bytes))
            return {u"<not a zlib stream>"_s};
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        QString text = QString::fromUtf8(bytes.mid(3));
        EXPECT_TRUE(text.isEmpty() || text.endsWith(u"\r\n"));
        text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(u"\r\n"_s);
    }
};

TEST_F(SettingsSaveTest, QueueKeepsEachKindOnceInOrderOfFirstRequestUntilSaved) {
    settings->AddTask(ssMain);
    settings->AddTask(ssMain);
    settings->AddTask(ssRules);
    settings->AddTask(ssMain);
    EXPECT_EQ(settings->fTasks, (QList<TSaveSettings>{ssMain, ssRules}));

    EXPECT_TRUE(settings->SaveIt());
    EXPECT_TRUE(settings->fTasks.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(IniPath()));
}

TEST_F(SettingsSaveTest, NothingIsWrittenBeforeTheFileIsSet) {
    settings->SetIniFile(QString());
    settings->AddTask(ssAll);
    EXPECT_TRUE(settings->SaveIt());
    EXPECT_EQ(settings->fTasks, QList<TSaveSettings>{ssAll});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SettingsSaveTest, RequestFromAnotherThreadReachesTheQueueOnItsOwnThread) {
    QThread* worker = QThread::create([this] { settings->AddTask(ssTrello); });
    worker->start();
    worker->wait();
    delete worker;
    // Handed over, not appended from the worker.
    EXPECT_TRUE(settings->fTasks.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(settings->fTasks, QList<TSaveSettings>{ssTrello});
}

TEST_F(SettingsSaveTest, GlobalStoreReceivesQueuedSaves) {
    TQVL_Settings* global = TQVL_Settings::CreateGlobal();
    ASSERT_EQ(global, Settings);
    QueueSettingsSave(ssGroups);
    EXPECT_EQ(Settings->fTasks, QList<TSaveSettings>{ssGroups});
    TQVL_Settings::FreeGlobal();
    EXPECT_EQ(Settings, nullptr);
    QueueSettingsSave(ssGroups); // goes nowhere now, and must not crash
}

// Each kind written alone into a new file, byte for byte.
TEST_F(SettingsSaveTest, EachKindWritesItsPartExactly) {
    struct Case {
        TSaveSettings kind;
        const char* golden;
    };
    const Case cases[] = {
        {ssMain, "main.ini"},         {ssBackupIndex, "backupindex.ini"},
        {ssLastTask, "lasttask.ini"}, {ssWorkingNote, "workingnote.ini"},
        {ssGroups, "groups.ini"},     {ssMainList, "mainlist.ini"},
        {ssCategory, "category.ini"}, {ssRules, "rules.ini"},
        {ssTrello, "trello.ini"},     {ssAll, "all.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        MakeFresh();
        QFile::remove(IniPath());
        FillSettingsSample(*settings, *rules, *trello);
        settings->AddTask(c.kind);
        ASSERT_TRUE(settings->SaveIt());
        const QByteArray written = ReadIniBytesFromDisk();
        UpdateGoldenIfAsked(c.golden, written);
        EXPECT_EQ(written, ExpectedFromGolden(c.golden));
        // Every line ends in CR LF: no bare line feed anywhere.
        EXPECT_FALSE(QByteArray(written).replace("\r\n", "").contains('\n'));
    }
}

TEST_F(SettingsSaveTest, CompressedListsHoldExactlyTheirLines) {
    FillSettingsSample(*settings, *rules, *trello);
    // The main list after a Trello part must not pick up anything of the card cache.
    settings->AddTask(ssTrello);
    settings->AddTask(ssMainList);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument ini = ReadIniDoc();

    EXPECT_EQ(DecompressedLines(ini, u"MainList"_s), TaskStore->fMainList);
    // The archived card C2 stays out of the cache; labels end with a bar each.
    EXPECT_EQ(DecompressedLines(ini, u"TrelloCards"_s),
              (QStringList{u"[C1]"_s, u"Board=B1"_s, u"Title=Write report"_s, u"Link=aBc123"_s,
                           u"ListID=L1"_s, u"DateDue=20240310120000"_s, u"Labels=LB2|LB1|"_s, QString(),
                           u"[C3]"_s, u"Board=B1"_s, u"Title=No date"_s, u"Link=xyz"_s, u"ListID=L2"_s,
                           u"DateDue=18991230000000"_s, QString()}));
}

TEST_F(SettingsSaveTest, EmptyMainListAndEmptyWorkingNote) {
    WriteIni("[WorkingNotes]\r\nnt_0=41\r\n\r\n");
    settings->AddTask(ssWorkingNote);
    settings->AddTask(ssMainList);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument ini = ReadIniDoc();
    EXPECT_FALSE(ini.SectionExists(u"WorkingNotes"_s));
    EXPECT_EQ(DecompressedLines(ini, u"MainList"_s), QStringList());
}

TEST_F(SettingsSaveTest, PartsNotQueuedStayAsTheyWereInTheFile) {
    WriteIni("[Main]\r\nIdleInterval=17\r\nSomethingElse=kept\r\n\r\n[Foreign]\r\nx=1\r\n\r\n"
             "[Rules]\r\nTRLold=trCompleted\r\n\r\n[Rule_Values_TRLold]\r\nT1=raTitle\r\nV1=x\r\n\r\n");
    settings->AddTask(ssAll);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument ini = ReadIniDoc();
    // The idle minutes are read only: never written, never removed.
    EXPECT_EQ(ini.ReadString(u"Main"_s, u"IdleInterval"_s), u"17"_s);
    EXPECT_EQ(ini.ReadString(u"Main"_s, u"SomethingElse"_s), u"kept"_s);
    EXPECT_TRUE(ini.SectionExists(u"Foreign"_s));
    // A rule that is gone takes its sections with it.
    EXPECT_FALSE(ini.SectionExists(u"Rule_Values_TRLold"_s));
    EXPECT_FALSE(ini.SectionExists(u"Rules"_s));

    MakeFresh();
    QFile::remove(IniPath());
    settings->AddTask(ssAll);
    ASSERT_TRUE(settings->SaveIt());
    EXPECT_FALSE(ReadIniDoc().ValueExists(u"Main"_s, u"IdleInterval"_s));
}

TEST_F(SettingsSaveTest, SettingsSectionsOfGoneGroupsAndFoldersAreErased) {
    WriteIni("[GRP202403010809109999_st]\r\ncolor=red\r\n\r\n"        // group gone
             "[GRP202403010809101234_st]\r\nextra=kept\r\n\r\n"       // group still there
             "[Gshort_st]\r\ncolor=red\r\n\r\n"                       // not an identifier
             "[CLF202403010809109999_st]\r\nModifiedTime=0\r\n\r\n"   // folder gone
             "[CLF202403010809101111_st]\r\nModifiedTime=0\r\n\r\n"); // folder still there
    TZB_Group::CreateFast(u"GRP202403010809101234"_s, u"Work"_s, u"red"_s, false, TaskStore);
    TaskStore->CreateCategory(u"CLF202403010809101111"_s, u"Clients"_s, {}, true);
    settings->AddTask(ssGroups);
    settings->AddTask(ssCategory);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument ini = ReadIniDoc();
    EXPECT_FALSE(ini.SectionExists(u"GRP202403010809109999_st"_s));
    EXPECT_EQ(ini.ReadString(u"GRP202403010809101234_st"_s, u"extra"_s), u"kept"_s);
    EXPECT_TRUE(ini.SectionExists(u"Gshort_st"_s));
    EXPECT_FALSE(ini.SectionExists(u"CLF202403010809109999_st"_s));
    EXPECT_TRUE(ini.SectionExists(u"CLF202403010809101111_st"_s));
}

TEST_F(SettingsSaveTest, EmergencyCopyCarriesTheIdleMinutesTheFileHad) {
    WriteIni("[Main]\r\nIdleInterval=17\r\n\r\n");
    settings->LoadMain();
    TaskStore->st_IdleTaskTime = 17;
    settings->SetIniFile(dir.filePath(u"ExtSave/Zorbatik.ini"_s));
    settings->fWriteIdleInterval = true;
    settings->AddTask(ssAll);
    ASSERT_TRUE(settings->SaveIt());
    IniDocument copy;
    ASSERT_TRUE(copy.LoadFromFile(settings->IniFile()));
    EXPECT_EQ(copy.ReadString(u"Main"_s, u"IdleInterval"_s), u"17"_s);
}

TEST_F(SettingsSaveTest, TrelloRemoveErasesEveryTrelloSectionAndNothingElse) {
    FillSettingsSample(*settings, *rules, *trello);
    settings->AddTask(ssTrello);
    settings->AddTask(ssMain);
    ASSERT_TRUE(settings->SaveIt());
    IniDocument withTrello = ReadIniDoc();
    withTrello.WriteString(u"MyTrelloNotes"_s, u"a"_s, u"1"_s);
    withTrello.WriteString(u"trello_lower"_s, u"a"_s, u"1"_s); // letter case counts: stays
    ASSERT_TRUE(withTrello.SaveToFile(IniPath()));

    settings->AddTask(ssTrelloRemove);
    ASSERT_TRUE(settings->SaveIt());
    EXPECT_EQ(ReadIniDoc().Sections(), (QStringList{u"Main"_s, u"trello_lower"_s}));
}

TEST_F(SettingsSaveTest, ShorterTrelloListsLeaveNoOldEntriesBehind) {
    FillSettingsSample(*settings, *rules, *trello);
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    trello->mirror.boards[0].lists.removeLast();
    trello->mirror.boards[0].labels.clear();
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument ini = ReadIniDoc();
    EXPECT_EQ(ini.Keys(u"TrelloBoardLists_B1"_s), (QStringList{u"ID0"_s, u"Title0"_s}));
    EXPECT_TRUE(ini.Keys(u"TrelloBoardLabels_B1"_s).isEmpty());
}

TEST_F(SettingsSaveTest, FailedWriteKeepsTheQueueAndLogsThenTheNextTickWrites) {
    ASSERT_TRUE(QDir().mkpath(IniPath())); // the file's place is taken by a folder
    settings->AddTask(ssMain);
    settings->AddTask(ssGroups);

    EXPECT_FALSE(settings->SaveIt());
    EXPECT_EQ(settings->fTasks, (QList<TSaveSettings>{ssMain, ssGroups}));
    EXPECT_EQ(logLines, QStringList{u"Save settings ini: "_s + IniPath() + u" is not a file"_s});

    ASSERT_TRUE(QDir().rmdir(IniPath()));
    settings->SaveTimer();
    EXPECT_TRUE(settings->WaitForSettingsWrites()); // the timer hands the write to its thread
    EXPECT_TRUE(settings->fTasks.isEmpty());
    EXPECT_TRUE(ReadIniDoc().SectionExists(u"Main"_s));
}

// A disk that fills during the write, for a file smaller than a write buffer and one larger
// (a long working note): the save fails, says why in the log, keeps its queue, and the file on
// disk stays byte for byte as it was.
TEST_F(SettingsSaveTest, FullDiskKeepsTheFileAndTheQueue) {
    WriteIni("\xEF\xBB\xBF[Groups]\r\nGRP202403010809101234=Keep me\r\n\r\n");
    const QByteArray before = ReadIniBytesFromDisk();
    QStringList outcomes; // what the window is told, to tell the user
    QObject::connect(settings.get(), &TQVL_Settings::SaveDone, [&outcomes](bool ok, const QString& reason) {
        outcomes.append(ok ? u"saved"_s : reason);
    });
    for (const qsizetype noteSize : {qsizetype{0}, qsizetype{40 * 1024}}) {
        SCOPED_TRACE(noteSize);
        logLines.clear();
        TaskStore->fWorkingNote = QByteArray(noteSize, 'n');
        settings->AddTask(ssMain);
        settings->AddTask(ssWorkingNote);
        bool saved = true;
        {
            ScopedFileSizeLimit limit(64);
            ASSERT_TRUE(limit.Active());
            saved = settings->SaveIt();
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(settings->fTasks, (QList<TSaveSettings>{ssMain, ssWorkingNote}));
        EXPECT_EQ(logLines, QStringList{u"Save settings ini: File too large"_s});
        EXPECT_EQ(ReadIniBytesFromDisk(), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Zorbatik.ini"_s});
    }
    ASSERT_TRUE(settings->SaveIt());
    EXPECT_TRUE(ReadIniDoc().ValueExists(u"Groups"_s, u"GRP202403010809101234"_s));
    EXPECT_TRUE(ReadIniDoc().ValueExists(u"WorkingNotes"_s, u"nt_0"_s));
    EXPECT_EQ(outcomes, (QStringList{u"File too large"_s, u"File too large"_s, u"saved"_s}));
}

// A queued part reaches the file a moment later without the two-minute timer, the parts queued
// meanwhile with it; after a reset or a restore nothing more is written.
TEST_F(SettingsSaveTest, QueuedPartsAreWrittenAMomentLater) {
    const auto waitMs = [](int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    int writes = 0;
    QObject::connect(settings.get(), &TQVL_Settings::SaveDone, [&writes](bool, const QString&) { ++writes; });
    TaskStore->fWorkingNote = "typed a moment ago";
    settings->AddTask(ssWorkingNote);
    settings->AddTask(ssMain);
    EXPECT_EQ(writes, 0) << "not at once";
    waitMs(TQVL_Settings::SaveSoonMs + 2000);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(settings->fTasks.isEmpty());
    EXPECT_TRUE(ReadIniDoc().ValueExists(u"WorkingNotes"_s, u"nt_0"_s));
    EXPECT_TRUE(ReadIniDoc().SectionExists(u"Main"_s));

    const QByteArray before = ReadIniBytesFromDisk();
    NoSaveOnClose = true;
    settings->AddTask(ssMain);
    waitMs(TQVL_Settings::SaveSoonMs + 2000);
    NoSaveOnClose = false;
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ReadIniBytesFromDisk(), before);
}

TEST_F(SettingsSaveTest, UnreadableFileIsNeverWrittenOver) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the owner's read permission does not bind root";
    WriteIni("[Groups]\r\nGRP202403010809101234=Keep me\r\n\r\n");
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFileDevice::WriteOwner));
    settings->AddTask(ssMain);
    EXPECT_FALSE(settings->SaveIt());
    EXPECT_EQ(settings->fTasks, QList<TSaveSettings>{ssMain});
    EXPECT_EQ(logLines,
              QStringList{u"Save settings ini: cannot open "_s + IniPath() + u": Permission denied"_s});
    QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(ReadIniDoc().ValueExists(u"Groups"_s, u"GRP202403010809101234"_s));
}

// A file past the document's limits is read up to them, and never written over from what was
// read: every save fails, the log says why each time, and the user is told once.
TEST_F(SettingsSaveTest, FileTooLargeToBeSavedAgainIsToldOnceAndKeptAsItIs) {
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    QByteArray text = "[Groups]\r\nGRP202403010809101234=Keep me\r\n";
    for (qsizetype n = 0; n < kSettingsMaxSections; ++n)
        text += "[Filler" + QByteArray::number(n) + "]\r\n";
    WriteIni(text);
    const QByteArray before = ReadIniBytesFromDisk();

    Reload();
    EXPECT_EQ(logLines,
              QStringList{u"Settings ini load main: more than %1 sections, the rest is skipped"_s.arg(
                  kSettingsMaxSections)});
    EXPECT_TRUE(settings->ProtectedKinds().contains(ssGroups));
    logLines.clear();

    settings->AddTask(ssMain);
    EXPECT_FALSE(settings->SaveIt());
    EXPECT_FALSE(settings->SaveIt());

    const QString why = u"Save settings ini: "_s + IniPath() +
                        u" is too large: more than %1 sections"_s.arg(kSettingsMaxSections);
    EXPECT_EQ(logLines, QStringList({why, why}));
    ASSERT_EQ(notifier.popups.size(), 1u);
    EXPECT_EQ(notifier.popups[0].title, lib_lng_Dlg_Title_Warning);
    EXPECT_EQ(notifier.popups[0].text, lib_lng_Dlg_Text_ErrorSaveSettings);
    EXPECT_EQ(settings->fTasks, QList<TSaveSettings>{ssMain});
    EXPECT_EQ(ReadIniBytesFromDisk(), before);
    SetCurrentNotifier(nullptr);
}

TEST_F(SettingsSaveTest, FolderIsMadePrivateAndTheFileOwnerOnly) {
    settings->SetIniFile(dir.filePath(u"new/data/Zorbatik.ini"_s));
    settings->AddTask(ssMain);
    ASSERT_TRUE(settings->SaveIt());
    // Owner bits, and nothing for the group or others.
    constexpr int kOwnerMask = 0x7000;
    constexpr int kGroupAndOthersMask = 0x0077;
    const int filePermissions = QFileInfo(settings->IniFile()).permissions().toInt();
    const int folderPermissions = QFileInfo(dir.filePath(u"new/data"_s)).permissions().toInt();
    EXPECT_EQ(filePermissions & kOwnerMask, 0x6000);
    EXPECT_EQ(filePermissions & kGroupAndOthersMask, 0);
    EXPECT_EQ(folderPermissions & kOwnerMask, 0x7000);
    EXPECT_EQ(folderPermissions & kGroupAndOthersMask, 0);
}

TEST_F(SettingsSaveTest, IdentifiersTheFileCannotHoldAreRefusedAndLogged) {
    TZB_Group::CreateFast(u"GRP[20240301080910]12"_s, u"Bad"_s, u"red"_s, false, TaskStore);
    TZB_Group::CreateFast(u"GRP202403010809101234"_s, u"Good"_s, u"red"_s, false, TaskStore);
    TaskStore->CreateCategory(u"CLF2024030108091=1111"_s, u"Bad folder"_s, {}, true);
    TaskStore->CreateCategory(u"CLG2024030108091]2222"_s, u"Bad client"_s, u"CLF0"_s, true);
    ReplaceRules(*rules, {RuleRecord{u"TRL=x"_s, trCompleted, {}, {}},
                          RuleRecord{u"TRL202403010809106666"_s, trCompleted, {}, {}}});
    trello->mirror.boards = {TrelloBoardRecord{u"B[1]"_s, u"Bad board"_s, {}, {}, {}, false}};

    settings->AddTask(ssGroups);
    settings->AddTask(ssCategory);
    settings->AddTask(ssRules);
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());

    const IniDocument ini = ReadIniDoc();
    EXPECT_EQ(ini.Keys(u"Groups"_s), QStringList{u"GRP202403010809101234"_s});
    EXPECT_EQ(ini.Keys(u"ClientFolder"_s), QStringList{u"CLF0"_s});
    EXPECT_TRUE(ini.Keys(u"CLF0"_s).isEmpty());
    EXPECT_EQ(ini.Keys(u"Rules"_s), QStringList{u"TRL202403010809106666"_s});
    EXPECT_TRUE(ini.Keys(u"TrelloBoards"_s).isEmpty());
    EXPECT_EQ(logLines.filter(u"key refused"_s).size(), 5);
    // Nothing of a refused identifier leaked into a section name either.
    for (const QString& section : ini.Sections())
        EXPECT_FALSE(section.contains(u'[') || section.contains(u']') || section.contains(u'='))
            << section.toStdString();
}

} // namespace

namespace {

// The save is handed to a thread of its own: the window hears how it ended by a queued call. The
// next save starts from the document it wrote, unless the file changed since, when the file is
// read again and what someone else put there stays.
TEST_F(SettingsSaveTest, SaveInBackgroundReportsLaterAndRereadsAFileChangedSince) {
    QStringList outcomes;
    QObject::connect(settings.get(), &TQVL_Settings::SaveDone, [&outcomes](bool ok, const QString& reason) {
        outcomes.append(ok ? u"saved"_s : reason);
    });
    TaskStore->fWorkingNote = "first";
    settings->AddTask(ssWorkingNote);
    ASSERT_TRUE(settings->SaveInBackground());
    EXPECT_TRUE(settings->fTasks.isEmpty());
    EXPECT_TRUE(outcomes.isEmpty()) << "told by a queued call, not at once";
    const QDeadlineTimer deadline(10000);
    while (outcomes.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(outcomes, QStringList{u"saved"_s});

    // Someone else's section, written over the file in place between two saves.
    QByteArray changed = ReadIniBytesFromDisk() + "[Foreign]\r\nx=1\r\n\r\n";
    WriteIni(changed);
    TaskStore->fWorkingNote = "second";
    settings->AddTask(ssWorkingNote);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument ini = ReadIniDoc();
    EXPECT_EQ(ini.ReadString(u"Foreign"_s, u"x"_s), u"1"_s);
    EXPECT_TRUE(ini.ValueExists(u"WorkingNotes"_s, u"nt_0"_s));
    EXPECT_EQ(outcomes, (QStringList{u"saved"_s, u"saved"_s}));
}

// A write that fails on the writer's thread puts its parts back at the head of the queue, made
// again from the file at the next save.
TEST_F(SettingsSaveTest, FailedBackgroundWritePutsItsPartsBack) {
    settings->AddTask(ssMain);
    ASSERT_TRUE(settings->SaveIt());
    settings->AddTask(ssGroups);
    {
        ScopedFileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        ASSERT_TRUE(settings->SaveInBackground());
        settings->AddTask(ssMain);
        EXPECT_FALSE(settings->WaitForSettingsWrites());
    }
    EXPECT_EQ(settings->fTasks, (QList<TSaveSettings>{ssGroups, ssMain}));
    EXPECT_EQ(logLines.count(u"Save settings ini: File too large"_s), 1);
    EXPECT_TRUE(settings->SaveIt());
    EXPECT_TRUE(settings->fTasks.isEmpty());
    EXPECT_TRUE(ReadIniDoc().SectionExists(u"Main"_s));
}

} // namespace
