/*
 * Tests the restore and language dialog pages, and the helpers beneath them. The helpers list
 * language rows from a folder, pick the row for the language in use, list self-backup archives and
 * check a restore choice. These are called directly on temporary folders. RestorePagesTest builds
 * the forms with English texts and resets the global dialog state before and after each test. Its
 * tests drive the restore, language and emergency-restore pages through their buttons and read
 * results back from DialogResultText, the visible page and the callout. Each page exposes function
 * members for file choice, language application, the store's answer and closing the program; the
 * tests replace these with stubs.
 */
#include "core/backup/ZipArchive.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/LanguageList.h"
#include "ui/logic/pages/RestoreChoice.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/ExtRestorePage.h"
#include "ui/pages/LanguagePage.h"
#include "ui/pages/RestorePage.h"

#include "tests/support/TestGuiApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Empty when the callout is closed or has no label, so a test that expects a callout fails on the
// text instead of dereferencing a null label.
QString CalloutText(const TfrmForms& form) {
    return form.Callout().IsOpen() && form.Callout().Label() ? form.Callout().Label()->text() : QString();
}

// An ASSERT here returns from this helper only; the calling test carries on.
void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// ---- the language list ----

TEST(LanguageList, BuiltInRowsThenTheFilesOfTheFolder) {
    QTemporaryDir dir;
    // Only de.ini counts. notes.txt has another extension, and sub.ini is a folder.
    Touch(dir.filePath(u"de.ini"_s));
    Touch(dir.filePath(u"notes.txt"_s));
    QDir(dir.path()).mkdir(u"sub.ini"_s);

    const QList<LanguageRow> rows = LanguageRows(dir.path());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].text, u"English"_s);
    EXPECT_EQ(rows[0].image, LanguageRow::EnglishImage);
    EXPECT_EQ(rows[1].text, u"Русский"_s);
    EXPECT_EQ(rows[1].image, LanguageRow::RussianImage);
    EXPECT_EQ(rows[2].text, u"de"_s);
    EXPECT_EQ(rows[2].image, LanguageRow::FileImage);

    // Choosing the file row stores the file's name as a file language.
    const LanguageSelection chosen = LanguageOfRow(rows, 2);
    EXPECT_EQ(chosen.name, u"de.ini"_s);
    EXPECT_FALSE(chosen.builtIn);
    EXPECT_EQ(LanguageOfRow(rows, 1).name, u"ru"_s);
    EXPECT_EQ(LanguageOfRow(rows, 0).name, u"en"_s);
    EXPECT_TRUE(LanguageOfRow(rows, 0).builtIn);

    // A missing folder leaves the two built-in rows.
    EXPECT_EQ(LanguageRows(dir.filePath(u"missing"_s)).size(), 2);
}

TEST(LanguageList, PreselectsTheLanguageInUse) {
    // Two built-in rows followed by two file rows, fr and de.
    const QList<LanguageRow> rows = {{u"English"_s, LanguageRow::EnglishImage},
                                     {u"Русский"_s, LanguageRow::RussianImage},
                                     {u"fr"_s, LanguageRow::FileImage},
                                     {u"de"_s, LanguageRow::FileImage}};
    const struct {
        const char* name;
        bool builtIn;
        int row;
    } cases[] = {
        {"en", true, 0},      {"ru", true, 1},           {"xx", true, 0},  {"de.ini", false, 3},
        {"DE.INI", false, 3}, {"missing.ini", false, 0}, {"ru", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreselectedLanguageRow(rows, QString::fromUtf8(c.name), c.builtIn), c.row) << c.name;
}

// ---- the restore page's choices ----

TEST(RestoreChoice, ListsThePresentBackupsAndMapsRowsToTheirArchives) {
    QTemporaryDir dir;
    for (int number : {1, 3, 5})
        Touch(SelfBackupPath(dir.path(), number));
    // The date formatter always returns "today", so each row's text depends only on its backup
    // number.
    const QList<SelfBackupRow> rows = SelfBackupRows(dir.path(), [](DateTime) { return u"today"_s; });
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].text, u"1 - today"_s);
    EXPECT_EQ(rows[1].text, u"3 - today"_s);
    EXPECT_EQ(rows[2].text, u"5 - today"_s);
    EXPECT_EQ(SelfBackupNumberOfRow(rows[1].text), 3);
    EXPECT_EQ(SelfBackupPath(dir.path(), 3), dir.path() + u"/ZB_Backup3.zip"_s);
}

TEST(RestoreChoice, Checks) {
    QTemporaryDir dir;
    const QString present = dir.filePath(u"b.zip"_s);
    Touch(present);
    // In self-backup mode with a row chosen, the path is not looked at, so an empty one passes.
    EXPECT_EQ(CheckRestoreChoice(true, 0, QString()), RestoreChoiceProblem::None);
    EXPECT_EQ(CheckRestoreChoice(true, -1, present), RestoreChoiceProblem::NoRow);
    // Spaces around the typed path are ignored.
    EXPECT_EQ(CheckRestoreChoice(false, 0, u"  "_s + present + u" "_s), RestoreChoiceProblem::None);
    EXPECT_EQ(CheckRestoreChoice(false, 0, dir.filePath(u"none.zip"_s)), RestoreChoiceProblem::NoFile);
    // A folder that exists is refused just like a missing file.
    EXPECT_EQ(CheckRestoreChoice(false, 0, dir.path()), RestoreChoiceProblem::NoFile);
}

// ---- the pages on the form ----

class RestorePagesTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        SetAppTextsEn();
        ResetDialogState();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { ResetDialogState(); }

    QString WriteBackup(int number) {
        const QString path = SelfBackupPath(dir.path(), number);
        // The archive has two entries with small contents. The path is returned even when the
        // write fails; the EXPECT only records that failure.
        EXPECT_TRUE(WriteZipArchive(path, {{u"zb_Tasks.xml"_s, {}, "db"}, {u"Zorbatik.ini"_s, {}, "ini"}}));
        return path;
    }

    QTemporaryDir dir;
    TfrmForms form;
    // Declared after form, so form is already built when its restore page is bound here.
    RestorePage& restore = *form.restorePage();
};

TEST_F(RestorePagesTest, SecondOfThreeBackupsRestoresNumberThree) {
    for (int number : {1, 3, 5})
        WriteBackup(number);
    form.HideAllDialogs();
    form.SetButtons(lib_lng_btn_Restore, lib_lng_btn_Cancel);
    restore.Open(dir.path());
    form.ShowPage(&restore, restore.rbRestore1);

    ASSERT_EQ(restore.cbRestore->count(), 3);
    EXPECT_EQ(restore.cbRestore->currentIndex(), 0);
    EXPECT_TRUE(restore.cbRestore->isEnabled());
    EXPECT_FALSE(restore.edRestore->isEnabled());
    // Row 1 of the backups 1, 3 and 5 is backup 3, not backup 2.
    restore.cbRestore->setCurrentIndex(1);
    form.btnOneClick(form.btnOne());
    EXPECT_EQ(DialogResultText, SelfBackupPath(dir.path(), 3));
}

TEST_F(RestorePagesTest, RefusesAMissingChoiceOrFileAndKeepsThePageOpen) {
    // With an empty folder, confirming in self-backup mode has no row to restore.
    restore.Open(dir.path()); // no backups at all
    form.ShowPage(&restore, restore.rbRestore1);
    EXPECT_EQ(restore.cbRestore->count(), 0);
    form.btnOneClick(form.btnOne());
    EXPECT_EQ(form.VisiblePage(), &restore);
    EXPECT_EQ(CalloutText(form), lib_lng_Dlg_Text_InvalidValue);

    restore.rbRestore2->setChecked(true);
    EXPECT_FALSE(restore.cbRestore->isEnabled());
    EXPECT_TRUE(restore.edRestore->isEnabled());
    restore.edRestore->setText(dir.filePath(u"none.zip"_s));
    form.btnOneClick(form.btnOne());
    EXPECT_EQ(form.VisiblePage(), &restore);
    EXPECT_EQ(CalloutText(form), lib_lng_Dlg_Text_InvalidFilename);

    // A file that exists but is no backup is refused before the program would close.
    const QString plain = dir.filePath(u"plain.zip"_s);
    Touch(plain, "not a zip");
    restore.edRestore->setText(plain);
    form.btnOneClick(form.btnOne());
    EXPECT_EQ(form.VisiblePage(), &restore);
    EXPECT_EQ(CalloutText(form), lib_lng_RestoreBackup_txtErrorRestore);

    const QString chosen = WriteBackup(2);
    // Stands in for the file dialog, checking the filter text it receives.
    restore.chooseFile = [&chosen](QWidget*, const QString& filter) {
        EXPECT_EQ(filter, u"Zip archives|*.zip|All files|*.*"_s);
        return chosen;
    };
    restore.glyRestoreFileClick();
    EXPECT_EQ(restore.edRestore->text(), chosen);
    form.btnOneClick(form.btnOne());
    // Once the page closes, no page is visible and the chosen path becomes the result.
    EXPECT_EQ(form.VisiblePage(), nullptr);
    EXPECT_EQ(DialogResultText, chosen);
}

TEST_F(RestorePagesTest, CancelLeavesNoArchive) {
    WriteBackup(1);
    restore.Open(dir.path());
    form.ShowPage(&restore, restore.rbRestore1);
    // The second button is the one passed in, so this takes the cancel path.
    form.btnOneClick(form.btnTwo());
    EXPECT_TRUE(DialogResultText.isEmpty());
}

TEST_F(RestorePagesTest, RestoreButtonCountsDownWithItsOwnCaption) {
    WriteBackup(1);
    form.dlg_Restore();
    form.ShowPage(&restore, restore.rbRestore1);
    // The timer is stepped by hand below rather than waited for. The button stays disabled until
    // its caption loses the count.
    form.dlg_SetButtonTimer();
    QStringList captions{form.btnOne()->text()};
    EXPECT_FALSE(form.btnOne()->isEnabled());
    for (int i = 0; i < 5; ++i) {
        form.tmrButtonTimer();
        captions << form.btnOne()->text();
    }
    EXPECT_EQ(captions, (QStringList{u"Restore (5)"_s, u"Restore (4)"_s, u"Restore (3)"_s, u"Restore (2)"_s,
                                     u"Restore (1)"_s, u"Restore"_s}));
    EXPECT_TRUE(form.btnOne()->isEnabled());
}

TEST_F(RestorePagesTest, LanguagePageAppliesEachChangeOfRowAtOnce) {
    Touch(dir.filePath(u"de.ini"_s));
    LanguagePage& language = *form.languagePage();
    std::vector<LanguageSelection> applied;
    language.applyLanguage = [&applied](const LanguageSelection& s) { applied.push_back(s); };

    // "DE.INI" is a file language, and it matches de.ini in row 2 regardless of case.
    language.Open(dir.path(), u"DE.INI"_s, false);
    EXPECT_TRUE(applied.empty()); // filling chooses the row without applying it
    ASSERT_EQ(language.cbLanguage->count(), 3);
    EXPECT_EQ(language.cbLanguage->currentIndex(), 2);

    // Each change of the current row calls applyLanguage once: first Russian (built in), then the
    // file.
    language.cbLanguage->setCurrentIndex(1);
    language.cbLanguage->setCurrentIndex(2);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].name, u"ru"_s);
    EXPECT_TRUE(applied[0].builtIn);
    EXPECT_EQ(applied[1].name, u"de.ini"_s);
    EXPECT_FALSE(applied[1].builtIn);
}

// The store's answer given to the page, and what must follow from it. A null callout means the
// callout is not checked.
struct ExtRestoreCase {
    int whatDo;
    bool closes;   // the page closes
    bool restarts; // the program is closed to restart
    const QString* callout;
};

class ExtRestoreResults : public RestorePagesTest, public ::testing::WithParamInterface<ExtRestoreCase> {};

TEST_P(ExtRestoreResults, ActsOnTheStoresAnswer) {
    const ExtRestoreCase& c = GetParam();
    ExtRestorePage& page = *form.extRestorePage();
    std::optional<bool> asked;
    bool closed = false;
    // Records the replace flag the page passes, and returns this case's answer.
    page.whatDo = [&](bool replace) {
        asked = replace;
        return c.whatDo;
    };
    page.closeProgram = [&closed] { closed = true; };
    // The stamp gives a valid time, so the label shows a date.
    form.dlg_ExtRestore(u"20240312093000"_s);
    EXPECT_EQ(DialogKind, 0);
    EXPECT_TRUE(page.lblExtRestoreText->text().startsWith(u"Emergency data save from "_s));

    page.rbExtRestoreReplace->setChecked(true);
    form.btnOneClick(form.btnOne());
    ASSERT_TRUE(asked.has_value());
    EXPECT_TRUE(*asked);
    EXPECT_EQ(form.VisiblePage() == nullptr, c.closes);
    EXPECT_EQ(closed, c.restarts);
    if (c.callout) {
        EXPECT_EQ(CalloutText(form), *c.callout);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExtRestoreResults,
    ::testing::Values(ExtRestoreCase{-1, true, false, nullptr}, ExtRestoreCase{0, true, true, nullptr},
                      ExtRestoreCase{1, false, false, &lng_frmNotify_SourceFilesNotFound},
                      ExtRestoreCase{2, false, false, &lng_frmNotify_WriteError}));

// A marker without a valid time gives the zero stamp: the page shows no date rather than the
// zero date's 30 December 1899.
TEST_F(RestorePagesTest, EmergencyCopyOfUnknownTimeShowsNoDate) {
    ExtRestorePage& page = *form.extRestorePage();
    form.dlg_ExtRestore(u"18991230000000"_s);
    const QString text = page.lblExtRestoreText->text();
    EXPECT_TRUE(text.startsWith(u"Emergency data save from detected - "_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"1899"_s));

    // A valid stamp afterwards replaces the text, so the undated wording does not stick.
    form.dlg_ExtRestore(u"20240312093000"_s);
    EXPECT_FALSE(page.lblExtRestoreText->text().startsWith(u"Emergency data save from detected"_s));
}

TEST_F(RestorePagesTest, EmergencyPageWithoutAChoiceOnlyShowsTheCallout) {
    ExtRestorePage& page = *form.extRestorePage();
    int calls = 0;
    page.whatDo = [&calls](bool) {
        ++calls;
        return -1;
    };
    // The page opens with neither option checked.
    form.dlg_ExtRestore(u"20240312093000"_s);
    EXPECT_FALSE(page.rbExtRestoreUseCurrent->isChecked());
    EXPECT_FALSE(page.rbExtRestoreReplace->isChecked());
    form.btnOneClick(form.btnOne());
    // Without a choice, confirming never reaches the store.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(form.VisiblePage(), &page);
    EXPECT_EQ(CalloutText(form), lib_lng_Dlg_Text_InvalidValue);

    // Keeping the current data asks the store with "no replace" and closes.
    page.rbExtRestoreUseCurrent->setChecked(true);
    form.btnOneClick(form.btnOne());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(form.VisiblePage(), nullptr);
}

} // namespace
