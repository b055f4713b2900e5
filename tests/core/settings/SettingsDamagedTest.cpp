/*
 * Feeds the settings loader damaged copies of a freshly saved sample file and checks that loading
 * goes on. Where a damaged file is logged, it must be copied aside byte for byte as one .bak-*
 * file before the first automatic save replaces it, and no identifier that was loaded may vanish
 * across later saves. GoodFile makes the reference bytes through the real save path, ReplaceValue
 * and InsertLines derive variants from them, and Snapshot compares identifiers before and after.
 * Two further tests cover a part kept in the file until memory queues it again, and a save to a
 * new path.
 */
#include "tests/core/settings/SettingsSampleData.h"

#include "core/database/StreamCompression.h"
#include "core/settings/SettingsIniValues.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the user would miss: the identifiers of groups, clients, categories and rules.
struct Kept {
    QSet<QString> groups;
    QSet<QString> categories;
    QSet<QString> rules;
};

// Groups and categories come from the global TaskStore, only the rules from the argument. Folders
// and their sub-items share one set, and only identifiers are kept, so titles or order changing
// never count as a loss.
Kept Snapshot(const TQVL_Rules& rules) {
    Kept kept;
    for (const auto& group : TaskStore->fGroups)
        kept.groups.insert(group->fUID);
    for (const auto& folder : TaskStore->fCatList) {
        kept.categories.insert(folder->fUID);
        for (const auto& item : folder->fSubItems)
            kept.categories.insert(item->fUID);
    }
    for (const RuleRecord& rule : rules.RuleRecords())
        kept.rules.insert(rule.uid);
    return kept;
}

class SettingsDamagedTest : public SettingsFixture {
protected:
    // The sample as the program writes it.
    QByteArray GoodFile() {
        // Fresh objects and no file on disk, so the returned bytes hold only what
        // FillSettingsSample put in.
        MakeFresh();
        QFile::remove(IniPath());
        FillSettingsSample(*settings, *rules, *trello);
        for (TSaveSettings kind : {ssAll, ssGroups, ssMainList, ssTrello, ssWorkingNote})
            settings->AddTask(kind);
        EXPECT_TRUE(settings->SaveIt());
        return ReadIniBytesFromDisk();
    }

    static QByteArray ReplaceValue(QByteArray file, const QByteArray& section, const QByteArray& key,
                                   const QByteArray& value) {
        // Takes the first line starting with key= after the section header, which may lie in a
        // later section if the key is missing from this one.
        const qsizetype at = file.indexOf("\n" + key + "=", file.indexOf("[" + section + "]"));
        // The marker text is not the expected file, so a mistyped section or key makes the case's
        // expectations fail instead of passing silently.
        if (at < 0)
            return "key not found";
        // Skips the leading newline and the equals sign: a match at offset 100 for key Value puts
        // the value at 107.
        const qsizetype from = at + key.size() + 2;
        // The value ends at the next carriage return, so this relies on the CRLF line ends the
        // writer produces.
        return file.replace(from, file.indexOf('\r', from) - from, value);
    }

    static QByteArray InsertLines(QByteArray file, const QByteArray& section, const QByteArray& lines) {
        const QByteArray header = "[" + section + "]\r\n";
        return file.insert(file.indexOf(header) + header.size(), lines);
    }

    QStringList BakFiles() const {
        // Counts only files, matched by the ini's name plus the .bak- prefix; the loop below
        // deletes them so each case starts with none.
        return QDir(dir.path()).entryList({u"Zorbatik.ini.bak-*"_s}, QDir::Files);
    }
};

// Whatever the file holds, loading goes on, and what was loaded is never lost by the saves the
// program makes on its own afterwards (start-up and closing).
TEST_F(SettingsDamagedTest, DamagedFilesNeverCrashAndNeverLoseWhatTheyHold) {
    const QByteArray good = GoodFile();
    MakeFresh();
    // Identifiers the intact sample yields; every keepsAll case must match them exactly.
    const Kept all = [&] {
        WriteIni(good);
        Reload();
        return Snapshot(*rules);
    }();

    struct Case {
        const char* name;
        std::function<QByteArray()> file;
        // Whether the load logs the damage once and the following save leaves exactly one backup.
        bool logged;
        bool keepsAll; // nothing of the sample was cut away
    };
    const Case cases[] = {
        {"main list not hex", [&] { return ReplaceValue(good, "MainList", "Value", "ZZ12"); }, true, true},
        {"main list not zlib", [&] { return ReplaceValue(good, "MainList", "Value", "0102030405"); }, true,
         true},
        {"working note odd hex", [&] { return ReplaceValue(good, "WorkingNotes", "nt_0", "ABC"); }, true,
         true},
        {"main list inflating far beyond its size",
         [&] {
             QByteArray packed;
             // CompressStream reports success as false. 8 << 20 bytes (8,388,608) of newlines pack
             // into a small stream.
             EXPECT_FALSE(CompressStream(QByteArray(std::int64_t{8} << 20, '\n'), packed));
             // The inflate cap derived from the packed size must lie below the real 8 MiB, so the
             // loader has to refuse this stream rather than inflate it.
             EXPECT_LT(MaxIniInflatedSize(packed.size()), std::int64_t{8} << 20);
             return ReplaceValue(good, "MainList", "Value", packed.toHex().toUpper());
         },
         true, true},
        {"card cache cut short",
         [&] {
             // 21 is the length of "[TrelloCards]\r\nValue=" (13 + 2 + 6), so at points at the
             // first hex digit; 30 digits are cut 20 digits in.
             const qsizetype at = good.indexOf("[TrelloCards]\r\nValue=") + 21;
             return QByteArray(good).remove(at + 20, 30);
         },
         true, true},
        {"bad booleans and numbers",
         [&] {
             return ReplaceValue(ReplaceValue(good, "GRP202403010809101234_st", "closedonstart", "yes"),
                                 "Main", "BackupIndex", "1e99");
         },
         true, true},
        {"file cut in the middle", [&] { return good.left(good.size() * 2 / 3); }, true, false},
        {"zero bytes inside", [&] { return QByteArray(good).insert(good.size() / 2, QByteArray(3, '\0')); },
         true, false},
        {"invalid UTF-8", [&] { return good + "[X]\r\nk=\xC3\x28\xFF\r\n"; }, true, true},
        {"binary garbage", [] { return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16); }, true, false},
        {"folders naming other sections",
         [&] {
             return InsertLines(
                 InsertLines(good, "ClientFolder", "Groups=evil\r\nRules=evil\r\nTrelloCards=evil\r\n"),
                 "CategoryFolder", "Main=evil\r\nCLF0_st=evil\r\n");
         },
         true, true},
        {"repeated sections and odd keys",
         [&] {
             // Prepended before the good file, so the sample's own sections still follow; these
             // oddities are expected to load without a log line.
             return "[Rules]\r\n;comment=1\r\n[Groups]\r\n=novalue\r\nG=short\r\n\r\n[Rules]\r\nTRLx="
                    "trClient\r\n" +
                    good;
         },
         false, false},
        // What a write cut short on a full disk used to leave: damaged, not "no settings".
        {"empty", [] { return QByteArray(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& bak : BakFiles())
            QFile::remove(dir.filePath(bak));
        logLines.clear();
        const QByteArray damaged = c.file();
        WriteIni(damaged);
        Reload();
        const Kept loaded = Snapshot(*rules);
        // Every damaged case but the prepended-sections one must log exactly once.
        EXPECT_EQ(LogCount(u"Settings ini load main"_s), c.logged ? 1 : 0);
        if (c.keepsAll) {
            EXPECT_EQ(loaded.groups, all.groups);
            EXPECT_EQ(loaded.categories, all.categories);
            EXPECT_EQ(loaded.rules, all.rules);
        }

        // Start-up and closing save on their own.
        for (TSaveSettings kind : {ssAll, ssMain, ssBackupIndex, ssLastTask})
            settings->AddTask(kind);
        // Saves with the kinds queued at start-up and closing, which is when a damaged file would
        // be overwritten.
        ASSERT_TRUE(settings->SaveIt());
        EXPECT_EQ(BakFiles().size(), c.logged ? 1 : 0);
        if (c.logged && !BakFiles().isEmpty()) {
            QFile bak(dir.filePath(BakFiles().first()));
            ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
            // The backup holds exactly the bytes written, not a reformatted copy.
            EXPECT_EQ(bak.readAll(), damaged);
        }

        Reload();
        const Kept after = Snapshot(*rules);
        // QSet::contains with a set checks for a subset: the save may add identifiers but may not
        // drop any that loaded.
        EXPECT_TRUE(after.groups.contains(loaded.groups));
        EXPECT_TRUE(after.categories.contains(loaded.categories));
        EXPECT_TRUE(after.rules.contains(loaded.rules));
    }
}

TEST_F(SettingsDamagedTest, PartThatFailedToLoadIsKeptUntilItIsQueuedAgain) {
    // Even-length hex that is not a zlib stream, so only the main list fails to load.
    const QByteArray damaged = ReplaceValue(GoodFile(), "MainList", "Value", "0102030405"); // the main list
    WriteIni(damaged);
    Reload();
    EXPECT_TRUE(TaskStore->fMainList.isEmpty());
    EXPECT_TRUE(settings->ProtectedKinds().contains(ssMainList));

    settings->AddTask(ssAll);
    ASSERT_TRUE(settings->SaveIt());
    // The whole-file save rewrites the protected value as it stood in the file, not the empty list
    // held in memory.
    EXPECT_EQ(ReadIniDoc().ReadString(u"MainList"_s, u"Value"_s), u"0102030405"_s);
    EXPECT_EQ(BakFiles(), QStringList{u"Zorbatik.ini.bak-20240305102030"_s});
    // 0x0077 masks Qt's group and other permission bits; the backup must be readable by its owner
    // alone.
    EXPECT_EQ(QFileInfo(dir.filePath(BakFiles().first())).permissions().toInt() & 0x0077, 0);

    // A new order of the list replaces it; the copy is made once only.
    TaskStore->fMainList = {u"TSKnew"_s};
    // A second backup would get a new name from the advanced clock, so a count of one proves none
    // was made.
    clock.AdvanceSeconds(5);
    settings->AddTask(ssMainList);
    ASSERT_TRUE(settings->SaveIt());
    Reload();
    EXPECT_EQ(TaskStore->fMainList, QStringList{u"TSKnew"_s});
    EXPECT_EQ(BakFiles().size(), 1);
}

TEST_F(SettingsDamagedTest, NewFileGetsWhatMemoryHoldsEvenOfPartsThatFailedToLoad) {
    QByteArray damaged = GoodFile();
    // Two zero bytes at the end damage the file as a whole, so every kind is protected, not just
    // one section.
    damaged.append(QByteArray(2, '\0')); // damaged: every part is kept from rewriting
    WriteIni(damaged);
    Reload();
    ASSERT_TRUE(settings->ProtectedKinds().contains(ssCategory));
    ASSERT_TRUE(settings->ProtectedKinds().contains(ssRules));

    // As the emergency copy does: a new file elsewhere.
    settings->SetIniFile(dir.filePath(u"ExtSave/Zorbatik.ini"_s));
    settings->AddTask(ssAll);
    ASSERT_TRUE(settings->SaveIt());
    IniDocument copy;
    ASSERT_TRUE(copy.LoadFromFile(settings->IniFile()));
    // The sample holds two rules; both must be written although ssRules was protected in the old
    // file.
    EXPECT_EQ(copy.Keys(u"Rules"_s).size(), 2);
    EXPECT_TRUE(copy.ValueExists(u"CLF202403010809101111"_s, u"CLG202403010809102222"_s));
}

} // namespace
