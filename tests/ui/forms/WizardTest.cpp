// The first-run wizard and the Trello connection on the real window, offscreen, with every folder
// inside a temporary folder.
#include "ui/forms/FrmWizard.h"

#include "core/folders/AppPaths.h"
#include "core/folders/DataFolderLock.h"
#include "core/log/Log.h"
#include "core/rules/ArchivedCardRule.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SecretStore.h"
#include "core/settings/Settings.h"
#include "core/settings/TokenScrambler.h"
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "core/trello/TrelloAddress.h"
#include "core/trello/TrelloConsumer.h"
#include "lang/BuiltinLanguage.h"
#include "lang/IniDocument.h"
#include "lang/LangTexts.h"
#include "online/TrelloBoardScan.h"
#include "online/TrelloClient.h"
#include "online/TrelloJobs.h"
#include "platform/ShellOpen.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogFrameStyle.h"

#include "tests/support/FakeSecretStore.h"
#include "tests/support/FakeTrelloServer.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/RunEventLoopUntil.h"
#include "tests/support/TestGuiApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How much a widget paints, on a transparent ground: the sum of its pixels' alpha.
int InkOf(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y));
    return ink;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class WizardTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(ExecutableFolder()));
        SetAppDataRoot(AppDataRoot());
        SetAppTextsEn();
        objects_.emplace();
        TQVL_Settings::CreateGlobal();
        SetLogSink([this](const QString& line) { log_.append(line); });
    }

    void TearDown() override {
        forms_.reset();
        TQVL_Settings::FreeGlobal();
        objects_.reset();
        SetLogSink({});
        SetAppDataRoot(QString());
        SetAppTextsEn();
        st_Kanban = false;
        st_CreateNewTasks = true;
    }

    QString AppDataRoot() const { return dir_.filePath(u"appdata"_s); }
    QString AppDataFolder() const { return AppDataRoot() + u"/Quintavel Zorbatik/"_s; }
    QString ExecutableFolder() const { return dir_.filePath(u"exe/"_s); }
    QString DocumentsFolder() const { return dir_.filePath(u"documents"_s); }
    QString PlaceFile() const { return ExecutableFolder() + u"Zorbatik.place"_s; }

    // The program as started with an empty data folder; the first show opens the wizard.
    TfrmWizard& Start() {
        MainWindowSeams seams;
        seams.folderRoots = [this] {
            return DataFolderRoots{ExecutableFolder(), dir_.filePath(u"config/"_s), AppDataRoot(),
                                   DocumentsFolder()};
        };
        seams.systemLanguageId = [] { return u"en"_s; };
        seams.idleSource = [](QString*) { return std::unique_ptr<IdleSource>(); };
        seams.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        seams.quitProgram = [](int) {};
        seams.trelloAddresses = trelloAddresses_;
        seams.dataFolderLock = &folderLock_;
        forms_ = std::make_unique<AppForms>(seams);
        frmWizard->chooseFolder = [this](QWidget*, const QString&) { return chosenFolder_; };
        forms_->Main().FormShow();
        return *frmWizard;
    }

    TfrmMain& Window() { return forms_->Main(); }

    QString CalloutText() const {
        const QLabel* label = frmForms->Callout().Label();
        return label ? label->text() : QString();
    }
    bool CalloutShown() const { return frmForms->Callout().IsOpen(); }

    static IniDocument ReadIni(const QString& path) {
        IniDocument doc;
        EXPECT_TRUE(doc.LoadFromFile(path));
        return doc;
    }

    QTemporaryDir dir_;
    std::optional<ScopedProcessObjects> objects_;
    DataFolderLock folderLock_; // the program's, as main() hands it to the window
    std::unique_ptr<AppForms> forms_;
    QString chosenFolder_;
    QStringList log_;
    std::optional<TrelloAddresses> trelloAddresses_; // the window's own Trello client asks there
};

TEST_F(WizardTest, FirstRunWalkSetsTheProgramToWork) {
    TfrmWizard& wizard = Start();

    ASSERT_TRUE(wizard.IsOpen());
    EXPECT_FALSE(Window().Startup().AppSetToWork());
    EXPECT_EQ(wizard.Navigation().Page(), 1);
    EXPECT_FALSE(wizard.btnPrev->isEnabled());
    // The first run ends only by its finish, and its close glyph looks it: fainter, no hand.
    QWidget* close = frmForms->glyCloseDialog();
    EXPECT_FALSE(close->isEnabled());
    const int deadInk = InkOf(close);
    EXPECT_NE(close->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(wizard.btnNext->text(), lng_frmWizard_Next);
    EXPECT_EQ(wizard.cbLanguage->count(), 2);
    EXPECT_EQ(wizard.cbLanguage->currentIndex(), 0);
    wizard.swUseKanbanStyle->setChecked(true);

    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 2);
    EXPECT_TRUE(wizard.rbW2_001->isChecked());
    EXPECT_EQ(wizard.edPathLocation->text(), AppDataFolder());
    EXPECT_FALSE(wizard.edPathLocation->isEnabled());

    // The folder does not exist yet: it passes the test and is gone again.
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 4);
    EXPECT_FALSE(QFileInfo::exists(AppDataFolder()));
    EXPECT_FALSE(wizard.swTrelloEn->isChecked());

    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 7);
    EXPECT_EQ(wizard.btnNext->text(), lng_frmWizard_Complete);

    wizard.btnNextClick();
    EXPECT_FALSE(wizard.IsOpen());
    EXPECT_TRUE(Window().Startup().AppSetToWork());
    EXPECT_TRUE(st_Kanban);
    const IniDocument place = ReadIni(PlaceFile());
    EXPECT_EQ(place.ReadString(u"Place"_s, u"Type"_s), u"1"_s);
    EXPECT_EQ(Settings->SettingsFolder(), AppDataFolder());
    EXPECT_EQ(Settings->LocationFilename(), PlaceFile());
    EXPECT_TRUE(QFileInfo::exists(AppDataFolder() + u"zb_Tasks.xml"_s));
    EXPECT_TRUE(QFileInfo::exists(AppDataFolder() + u"Zorbatik.ini"_s));
    EXPECT_TRUE(Window().findChild<QWidget*>(u"lyDialogBlack"_s)->isHidden());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_GT(InkOf(close), deadInk * 2);
    EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(WizardTest, EnterOnTheFocusedButtonActsAsItsClick) {
    TfrmWizard& wizard = Start();
    ASSERT_EQ(wizard.Navigation().Page(), 1);
    wizard.btnNext->setFocus();
    QTest::keyClick(wizard.btnNext, Qt::Key_Return);
    ASSERT_EQ(wizard.Navigation().Page(), 2);
    wizard.btnPrev->setFocus();
    QTest::keyClick(wizard.btnPrev, Qt::Key_Enter);
    EXPECT_EQ(wizard.Navigation().Page(), 1);
}

TEST_F(WizardTest, EachDataLocationLeadsTheProgramToItsFolder) {
    struct Case {
        const char* name;
        int option; // 1 to 4
        QString folder;
    };
    const Case cases[] = {
        {"AppData", 1, AppDataFolder()},
        {"Documents", 2, DocumentsFolder() + u"/Quintavel Zorbatik/"_s},
        {"Portable", 3, ExecutableFolder()},
        {"Chosen", 4, dir_.filePath(u"my data [1]; #x/"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start finds no data, as a first run: the folder an earlier case set up goes too.
        QFile::remove(PlaceFile());
        QDir(AppDataFolder()).removeRecursively();
        chosenFolder_ = c.folder;
        TfrmWizard& wizard = Start();
        ASSERT_TRUE(wizard.IsOpen());
        wizard.btnNextClick();
        QRadioButton* options[] = {wizard.rbW2_001, wizard.rbW2_002, wizard.rbW2_003, wizard.rbW2_004};
        options[c.option - 1]->setChecked(true);
        EXPECT_EQ(wizard.edPathLocation->isEnabled(), c.option == 4);
        if (c.option == 4)
            wizard.glyRestoreFile->click();
        EXPECT_EQ(wizard.edPathLocation->text(), c.folder);

        wizard.btnNextClick();
        wizard.btnNextClick();
        ASSERT_EQ(wizard.Navigation().Page(), 7);
        wizard.btnNextClick();

        ASSERT_FALSE(wizard.IsOpen()) << CalloutText().toStdString();
        const IniDocument place = ReadIni(PlaceFile());
        EXPECT_EQ(place.ReadString(u"Place"_s, u"Type"_s), QString::number(c.option));
        EXPECT_EQ(place.ReadString(u"Place"_s, u"Folder"_s), c.option == 4 ? c.folder : QString());
        EXPECT_EQ(Settings->SettingsFolder(), c.folder);
        EXPECT_TRUE(QFileInfo::exists(c.folder + u"zb_Tasks.xml"_s));
        forms_.reset();
        TQVL_Settings::FreeGlobal();
        TQVL_Settings::CreateGlobal();
    }
}

TEST_F(WizardTest, DataFoundInTheFolderAreReusedOrDeleted) {
    for (const bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "reuse" : "start afresh");
        const QString folder = dir_.filePath(reuse ? u"reused/"_s : u"afresh/"_s);
        ASSERT_TRUE(WriteFile(folder + u"Zorbatik.ini"_s, "[Main]\r\nKanban=1\r\n"));
        ASSERT_TRUE(WriteFile(folder + u"notes.txt"_s, "keep"));
        st_Kanban = false;
        chosenFolder_ = folder;
        // A first run each time: the place the earlier case chose goes.
        QFile::remove(PlaceFile());
        TfrmWizard& wizard = Start();
        ASSERT_TRUE(wizard.IsOpen());
        wizard.btnNextClick();
        wizard.rbW2_004->setChecked(true);
        wizard.glyRestoreFile->click();
        wizard.btnNextClick();

        ASSERT_EQ(wizard.Navigation().Page(), 3);
        EXPECT_FALSE(wizard.btnNext->isEnabled());
        (reuse ? wizard.rbW2_2_002 : wizard.rbW2_2_001)->setChecked(true);
        EXPECT_TRUE(wizard.btnNext->isEnabled());
        wizard.btnNextClick();
        if (!reuse)
            wizard.btnNextClick(); // the sign-in page, Trello off
        ASSERT_EQ(wizard.Navigation().Page(), 7);
        wizard.btnNextClick();

        ASSERT_FALSE(wizard.IsOpen());
        // Reused: the settings file was read (the board view it names). Afresh: the old settings
        // went and the new ones were written; other files stay.
        EXPECT_EQ(st_Kanban, reuse);
        EXPECT_TRUE(QFileInfo::exists(folder + u"Zorbatik.ini"_s));
        EXPECT_EQ(ReadIni(folder + u"Zorbatik.ini"_s).ReadString(u"Main"_s, u"Kanban"_s),
                  reuse ? u"1"_s : u"0"_s);
        EXPECT_TRUE(QFileInfo::exists(folder + u"notes.txt"_s));
        forms_.reset();
        TQVL_Settings::FreeGlobal();
        TQVL_Settings::CreateGlobal();
    }
}

TEST_F(WizardTest, FolderThatCannotHoldTheDataKeepsTheFolderPage) {
    // Nobody can create folders in the process file system, the superuser included.
    chosenFolder_ = u"/proc/zorbatik-wizard-test/"_s;
    TfrmWizard& wizard = Start();
    wizard.btnNextClick();
    wizard.rbW2_004->setChecked(true);
    wizard.glyRestoreFile->click();
    wizard.btnNextClick();

    EXPECT_EQ(wizard.Navigation().Page(), 2);
    EXPECT_TRUE(CalloutShown());
    EXPECT_EQ(CalloutText(), lng_frmWizard_ErrorPath);
    EXPECT_EQ(DialogFrameStyle::StyleName(wizard.edPathLocation, false),
              wizard.edPathLocation->property(DialogFrameStyle::kStyleProperty).toString());
    EXPECT_FALSE(QFileInfo::exists(chosenFolder_));
    // Another option clears the mark.
    wizard.rbW2_001->setChecked(true);
    EXPECT_EQ(DialogFrameStyle::StyleName(wizard.edPathLocation, true),
              wizard.edPathLocation->property(DialogFrameStyle::kStyleProperty).toString());
}

TEST_F(WizardTest, FolderThatVanishedBeforeTheFinishIsReportedAndNothingIsWritten) {
    const QString parent = dir_.filePath(u"parent"_s);
    chosenFolder_ = parent + u"/data/"_s;
    TfrmWizard& wizard = Start();
    wizard.btnNextClick();
    wizard.rbW2_004->setChecked(true);
    wizard.glyRestoreFile->click();
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 7);
    // Between the test and the finish a file takes the parent folder's place.
    ASSERT_TRUE(WriteFile(parent, "in the way"));

    wizard.btnNextClick();

    EXPECT_TRUE(wizard.IsOpen());
    EXPECT_EQ(wizard.Navigation().Page(), 7);
    EXPECT_TRUE(CalloutShown());
    EXPECT_EQ(CalloutText(), lng_frmWizard_ErrorPath);
    EXPECT_FALSE(QFileInfo::exists(PlaceFile()));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(u"config/Zorbatik.place"_s)));
    EXPECT_FALSE(Window().Startup().AppSetToWork());
    EXPECT_TRUE(log_.filter(u"Wizard: the data folder was not set"_s).size() == 1)
        << log_.join(u'\n').toStdString();

    // Going back for another folder and finishing works.
    QFile::remove(parent);
    wizard.btnNextClick();
    EXPECT_FALSE(wizard.IsOpen());
    EXPECT_TRUE(Window().Startup().AppSetToWork());
}

// Two programs in one folder lose each other's saves: a folder another running program holds is
// left as it is (its data neither deleted nor read, the choice not written) until it lets go.
// A folder the finish makes is held from then on.
TEST_F(WizardTest, FolderAnotherProgramHoldsIsLeftAlone) {
    const QString folder = dir_.filePath(u"shared/"_s);
    ASSERT_TRUE(WriteFile(folder + u"Zorbatik.ini"_s, "[Main]\r\nKanban=1\r\n"));
    DataFolderLock otherProgram;
    ASSERT_EQ(otherProgram.Acquire(folder), DataFolderLock::Result::Acquired);
    chosenFolder_ = folder;
    TfrmWizard& wizard = Start();
    wizard.btnNextClick();
    wizard.rbW2_004->setChecked(true);
    wizard.glyRestoreFile->click();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 3);
    wizard.rbW2_2_001->setChecked(true); // start afresh: the old data would go
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 7);

    wizard.btnNextClick();

    EXPECT_TRUE(wizard.IsOpen());
    EXPECT_TRUE(CalloutShown());
    EXPECT_EQ(CalloutText(), DataFolderInUseText(folder));
    EXPECT_EQ(ReadIni(folder + u"Zorbatik.ini"_s).ReadString(u"Main"_s, u"Kanban"_s), u"1"_s);
    EXPECT_FALSE(QFileInfo::exists(PlaceFile()));
    EXPECT_FALSE(Window().Startup().AppSetToWork());

    otherProgram.Release();
    wizard.btnNextClick();
    EXPECT_FALSE(wizard.IsOpen());
    EXPECT_TRUE(Window().Startup().AppSetToWork());
    EXPECT_EQ(otherProgram.Acquire(folder), DataFolderLock::Result::InUse);

    // Another first run, into a folder not there before.
    forms_.reset();
    TQVL_Settings::FreeGlobal();
    TQVL_Settings::CreateGlobal();
    QFile::remove(PlaceFile());
    chosenFolder_ = dir_.filePath(u"new/"_s);
    TfrmWizard& again = Start();
    again.btnNextClick();
    again.rbW2_004->setChecked(true);
    again.glyRestoreFile->click();
    again.btnNextClick();
    again.btnNextClick();
    ASSERT_EQ(again.Navigation().Page(), 7);
    again.btnNextClick();
    ASSERT_FALSE(again.IsOpen()) << CalloutText().toStdString();
    EXPECT_EQ(otherProgram.Acquire(chosenFolder_), DataFolderLock::Result::InUse);
    // The folder left behind is free again.
    EXPECT_EQ(otherProgram.Acquire(folder), DataFolderLock::Result::Acquired);
}

TEST_F(WizardTest, ChoosingALanguageShowsTheFirstPageInIt) {
    TfrmWizard& wizard = Start();
    wizard.cbLanguage->setCurrentIndex(1);
    emit wizard.cbLanguage->activated(1);
    EXPECT_EQ(Settings->LanguageName(), u"ru"_s);
    EXPECT_EQ(wizard.btnNext->text(), lng_frmWizard_Next);
    EXPECT_NE(lng_frmWizard_Next, u"Next >"_s);
    EXPECT_EQ(wizard.lblW3_005->text(), lng_frmDlg_lblTrelloWaiting)
        << "the sign-in status of a later page too";
    EXPECT_EQ(wizard.Navigation().Page(), 1);
}

// What of a page does not get the room it needs: a wrapped text cut short, or a control reaching
// past the page's edges. Empty when everything fits.
QStringList CutOnPage(QWidget* page) {
    // Nested layouts settle through posted requests, outer ones first.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(page) || widget->objectName().isEmpty())
            continue;
        const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
        const auto* label = qobject_cast<QLabel*>(widget);
        const int needed = label && label->wordWrap() ? label->heightForWidth(label->width())
                                                      : widget->minimumSizeHint().height();
        if (!page->rect().contains(at) || widget->height() < needed)
            cut.append(u"%1: %2 high at y %3, needs %4"_s.arg(widget->objectName())
                           .arg(widget->height())
                           .arg(at.y())
                           .arg(needed));
    }
    return cut;
}

// Every page shows its picture beside its controls: the welcome and the finish one, the folder
// pages another, the Trello pages a third. In either language every text of every page gets its
// room, the Trello page's key and secret fields with their long text included.
TEST_F(WizardTest, EveryPageShowsItsPictureAndEverythingFitsInEitherLanguage) {
    TfrmWizard& wizard = Start();
    Window().show(); // hidden widgets are not laid out
    ASSERT_TRUE(wizard.IsOpen());
    const QStringList pageNames = {u"lyWiz1"_s,   u"lyWiz2_1"_s, u"lyWiz2_2"_s, u"lyWiz3_1"_s,
                                   u"lyWiz3_2"_s, u"lyWiz3_3"_s, u"lyWiz4"_s};
    const int pictureOf[] = {0, 1, 1, 2, 2, 2, 0};
    QList<QImage> pictures(3);
    for (qsizetype i = 0; i < pageNames.size(); ++i) {
        SCOPED_TRACE(pageNames[i].toStdString());
        auto* picture = wizard.PageWidget()->findChild<QLabel*>(pageNames[i] + u"_picture"_s);
        ASSERT_NE(picture, nullptr);
        const QImage image = picture->pixmap().toImage();
        ASSERT_EQ(image.size(), QSize(184, 180));
        EXPECT_GT(InkOf(picture), 184 * 180 * 255 / 4) << "a quarter of the picture at least is drawn";
        QImage& same = pictures[pictureOf[i]];
        if (same.isNull())
            same = image;
        else
            EXPECT_EQ(image, same);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);

    // Page 4 with the Trello switch on and no key yet: the key and secret fields show.
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 4);
    wizard.swTrelloEn->setChecked(true);
    ASSERT_TRUE(wizard.lyTrelloConsumer->isVisibleTo(wizard.PageWidget()));
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        wizard.cbLanguage->setCurrentIndex(language);
        emit wizard.cbLanguage->activated(language);
        for (const QString& name : pageNames) {
            SCOPED_TRACE(name.toStdString());
            auto* page = wizard.PageWidget()->findChild<QWidget*>(name);
            ASSERT_NE(page, nullptr);
            const bool shown = page->isVisibleTo(wizard.PageWidget());
            page->show();
            EXPECT_EQ(CutOnPage(page), QStringList());
            page->setVisible(shown);
        }
    }
}

// The English row's flag is the Union flag: its diagonals run into the corners over the blue.
TEST_F(WizardTest, TheEnglishFlagHasItsDiagonals) {
    TfrmWizard& wizard = Start();
    ASSERT_GE(wizard.cbLanguage->count(), 1);
    const QImage flag = wizard.cbLanguage->itemIcon(0).pixmap(QSize(32, 24)).toImage();
    ASSERT_EQ(flag.size(), QSize(32, 24));
    // White or red on the four diagonals near the corners, blue between the arms.
    for (const QPoint onDiagonal : {QPoint(4, 3), QPoint(27, 3), QPoint(4, 20), QPoint(27, 20)})
        EXPECT_GT(qRed(flag.pixel(onDiagonal)), 150) << onDiagonal.x() << "," << onDiagonal.y();
    for (const QPoint between : {QPoint(8, 1), QPoint(1, 6), QPoint(23, 22), QPoint(30, 17)}) {
        const QRgb pixel = flag.pixel(between);
        EXPECT_LT(qRed(pixel), 60) << between.x() << "," << between.y();
        EXPECT_GT(qBlue(pixel), 80) << between.x() << "," << between.y();
    }
}

// The Trello connection from the Trello menu, against a fake Trello on loopback.
class WizardTrelloTest : public WizardTest {
protected:
    static constexpr const char* kKey = "c0ffee11key";
    static constexpr const char* kSecret = "consumer5ecret";

    void SetUp() override {
        WizardTest::SetUp();
        // An existing data folder: the program is at work before the Trello menu is used.
        ASSERT_TRUE(WriteFile(AppDataFolder() + u"Zorbatik.ini"_s, QByteArray()));
        server.KnowToken(u"requ3st"_s, u"requ3stsecret"_s);
        server.KnowToken(u"acce55token"_s, u"token5ecret"_s);
        server.SetRoute("GET", "/1/OAuthGetRequestToken", 200,
                        "oauth_token=requ3st&oauth_token_secret=requ3stsecret&oauth_callback_confirmed=true");
        server.SetRoute("POST", "/1/OAuthGetAccessToken", 200,
                        "oauth_token_secret=token5ecret&oauth_token=acce55token");
        server.SetRoute("GET", "/1/members/me", 200,
                        R"({"id":"m1","fullName":"Ann Example","username":"annex"})");
    }

    void TearDown() override {
        TrelloClient = previous_;
        WizardTest::TearDown();
    }

    // The wizard talks to a client of the fake Trello instead of the window's.
    void UseFakeTrello(bool withConsumer) {
        previous_ = TrelloClient;
        if (withConsumer)
            client.SetConsumer(QString::fromLatin1(kKey), QString::fromLatin1(kSecret));
        TrelloClient = &client;
    }

    FakeTrelloServer server{QString::fromLatin1(kKey), QString::fromLatin1(kSecret)};
    TQVL_Trello client{server.Addresses()};
    TQVL_Trello* previous_ = nullptr;
};

// Without a key and secret the Trello page takes the user's own; only a pair Trello accepts is
// kept: the key in the settings, the secret in the secret service or, where none takes it,
// scrambled in the settings file. The Trello menu forgets both.
TEST_F(WizardTrelloTest, WithoutAKeyThePageTakesTheUsersOwnAndKeepsOnlyAWorkingPair) {
    struct Case {
        const char* name;
        bool service; // a secret service answers
    };
    for (const Case c : {Case{"SecretService", true}, Case{"NoSecretService", false}}) {
        SCOPED_TRACE(c.name);
        FakeSecretStore secrets;
        if (c.service)
            SetSecretStore(&secrets);
        trelloAddresses_ = server.Addresses();
        Start();
        ASSERT_TRUE(Window().Startup().AppSetToWork());
        server.ClearRequests();
        server.RefuseBadSignatures(true);
        QList<QUrl> opened;
        SetUrlOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        frmWizard->OpenTrelloConnection();
        EXPECT_EQ(secrets.Requests(), 0) << "no key: the secret service is not asked for a secret";

        ASSERT_EQ(frmWizard->Navigation().Page(), 4);
        EXPECT_TRUE(frmWizard->lyTrelloConsumer->isVisibleTo(frmWizard->PageWidget()));
        EXPECT_TRUE(frmWizard->edTrelloLink->text().isEmpty());
        EXPECT_EQ(frmWizard->lblW3_005->text(), lng_frmWizard_W3_NoConsumer);
        EXPECT_TRUE(server.Requests().isEmpty());
        QTest::mouseClick(frmWizard->glyConsumerPage, Qt::LeftButton);
        EXPECT_EQ(opened, QList<QUrl>{server.Addresses().DeveloperPage()});

        // A wrong secret: Trello refuses the request token and nothing is kept.
        QTest::keyClicks(frmWizard->edTrelloApiKey, QString::fromLatin1(kKey));
        QTest::keyClicks(frmWizard->edTrelloSecret, u"wrong"_s);
        QTest::mouseClick(frmWizard->btnNext, Qt::LeftButton);
        EXPECT_EQ(server.CountOf("GET", "/1/OAuthGetRequestToken"), 1);
        EXPECT_EQ(frmWizard->lblW3_005->text(), lng_frmWizard_W3_ConsumerRefused);
        EXPECT_TRUE(frmWizard->lyTrelloConsumer->isVisibleTo(frmWizard->PageWidget()));
        EXPECT_TRUE(frmWizard->btnNext->isEnabled());
        EXPECT_TRUE(Settings->TrelloApiKey().isEmpty());
        EXPECT_FALSE(TrelloClient->HasConsumer());

        frmWizard->edTrelloSecret->clear();
        QTest::keyClicks(frmWizard->edTrelloSecret, QString::fromLatin1(kSecret));
        QTest::mouseClick(frmWizard->btnNext, Qt::LeftButton);
        secrets.AnswerAll();
        EXPECT_EQ(frmWizard->Navigation().Page(), 4);
        EXPECT_TRUE(frmWizard->edTrelloLink->text().contains(u"/1/OAuthAuthorizeToken"_s));
        EXPECT_FALSE(frmWizard->lyTrelloConsumer->isVisibleTo(frmWizard->PageWidget()));
        EXPECT_EQ(frmWizard->lblW3_005->text(), lng_frmDlg_lblTrelloWaiting);
        EXPECT_TRUE(TrelloClient->HasConsumer());
        EXPECT_EQ(secrets.secrets.value(TrelloConsumerSecretName()),
                  c.service ? QString::fromLatin1(kSecret) : QString());
        ASSERT_TRUE(Settings->SaveIt());
        const IniDocument saved = ReadIni(AppDataFolder() + u"Zorbatik.ini"_s);
        EXPECT_EQ(saved.ReadString(u"Main"_s, TrelloApiKeyName()), QString::fromLatin1(kKey));
        const QString inFile = saved.ReadString(u"Main"_s, TrelloSecretInFileName());
        EXPECT_EQ(UnscrambleString(inFile), c.service ? QString() : QString::fromLatin1(kSecret));
        EXPECT_FALSE(inFile.contains(QString::fromLatin1(kSecret)));

        // The Trello menu forgets both.
        frmForms->glyCloseDialogClick(nullptr);
        QAction* forget = Window().findChild<QAction*>(u"lblTrelloForgetKey"_s);
        ASSERT_TRUE(forget);
        Window().f_ShowTrelloConnection();
        ASSERT_TRUE(forget->isEnabled());
        forget->trigger();
        secrets.AnswerAll();
        EXPECT_FALSE(TrelloClient->HasConsumer());
        EXPECT_TRUE(Settings->TrelloApiKey().isEmpty());
        EXPECT_FALSE(secrets.secrets.contains(TrelloConsumerSecretName()));
        ASSERT_TRUE(Settings->SaveIt());
        const IniDocument forgotten = ReadIni(AppDataFolder() + u"Zorbatik.ini"_s);
        EXPECT_FALSE(forgotten.ValueExists(u"Main"_s, TrelloApiKeyName()));
        EXPECT_FALSE(forgotten.ValueExists(u"Main"_s, TrelloSecretInFileName()));
        EXPECT_FALSE(forget->isEnabled());

        SetUrlOpener({});
        SetSecretStore(nullptr);
        forms_.reset();
    }
}

// A secret service that first has to create its keyring keeps its prompt up longer than the
// program waits: the consumer secret goes into the settings file. Once the user has created the
// keyring and the secret has reached it, it leaves the file. (The tokens' own case is the token
// store's.)
TEST_F(WizardTrelloTest, WhatReachesTheKeyringLateLeavesTheSettingsFile) {
    FakeSecretStore secrets;
    SetSecretStore(&secrets);
    trelloAddresses_ = server.Addresses();
    Start();
    ASSERT_TRUE(Window().Startup().AppSetToWork());
    const auto saved = [this] {
        EXPECT_TRUE(Settings->SaveIt());
        return ReadIni(AppDataFolder() + u"Zorbatik.ini"_s);
    };
    frmWizard->OpenTrelloConnection();
    QTest::keyClicks(frmWizard->edTrelloApiKey, QString::fromLatin1(kKey));
    QTest::keyClicks(frmWizard->edTrelloSecret, QString::fromLatin1(kSecret));
    QTest::mouseClick(frmWizard->btnNext, Qt::LeftButton);
    ASSERT_EQ(frmWizard->lblW3_005->text(), lng_frmDlg_lblTrelloWaiting);
    ASSERT_TRUE(secrets.TimeOutOne()); // the prompt is up
    EXPECT_EQ(UnscrambleString(saved().ReadString(u"Main"_s, TrelloSecretInFileName())),
              QString::fromLatin1(kSecret));

    secrets.LandLate(); // the user has created the keyring
    secrets.AnswerAll();
    const IniDocument after = saved();
    EXPECT_FALSE(after.ValueExists(u"Main"_s, TrelloSecretInFileName()));
    EXPECT_EQ(after.ReadString(u"Main"_s, TrelloApiKeyName()), QString::fromLatin1(kKey));
    EXPECT_EQ(secrets.secrets.value(TrelloConsumerSecretName()), QString::fromLatin1(kSecret));
    EXPECT_TRUE(TrelloClient->HasConsumer());

    frmForms->glyCloseDialogClick(nullptr);
    SetSecretStore(nullptr);
    forms_.reset();
}

TEST_F(WizardTrelloTest, SignInBoardsAndFinishStoreTheConnectionAndTheRuleOnce) {
    Start();
    UseFakeTrello(true);
    const auto open = [] {
        frmWizard->OpenTrelloConnection();
        ASSERT_TRUE(frmWizard->IsOpen());
        ASSERT_EQ(frmWizard->Navigation().Page(), 4);
        EXPECT_FALSE(frmWizard->btnPrev->isEnabled());
        EXPECT_TRUE(frmForms->glyCloseDialog()->isEnabled());
        EXPECT_TRUE(TrelloClient->BlockTimer());
    };
    open();
    EXPECT_TRUE(frmWizard->edTrelloLink->text().contains(u"/1/OAuthAuthorizeToken"_s));

    // Six characters are refused without asking Trello.
    const qsizetype asked = server.Requests().size();
    frmWizard->edTrelloCode->setText(u"  123456 "_s);
    frmWizard->btnNextClick();
    EXPECT_EQ(server.Requests().size(), asked);
    EXPECT_EQ(CalloutText(), lib_lng_Dlg_Text_InvalidValue);
    EXPECT_FALSE(frmWizard->btnPrev->isEnabled());
    EXPECT_TRUE(frmWizard->btnNext->isEnabled());

    frmWizard->edTrelloCode->setText(u"v3rifier"_s);
    frmWizard->btnNextClick();
    ASSERT_TRUE(client.Connected()) << frmWizard->lblW3_005->text().toStdString();
    EXPECT_EQ(frmWizard->lblW3_005->text(), lng_frmDlg_lblTrelloSync);
    EXPECT_FALSE(frmWizard->btnNext->isEnabled());
    EXPECT_FALSE(frmWizard->btnPrev->isEnabled());

    // The scan brought two boards; the member is on two cards, one of them already a task's.
    TrelloScanResult scan;
    scan.boards.emplace();
    for (const char* id : {"B1", "B2"}) {
        const QString board = QString::fromLatin1(id);
        scan.boards->append({board, u"Board "_s + board});
        TrelloBoardScanPart part;
        part.boardId = board;
        part.cards.emplace();
        for (const char* link : {"c1", "c2"}) {
            TTrelloCard card;
            card.ID = board + QString::fromLatin1(link);
            card.ShortLink = card.ID;
            card.BoardID = board;
            card.Members = {u"m1"_s};
            part.cards->append(card);
        }
        scan.parts.append(part);
    }
    client.ApplyScan(scan);
    client.SetBoardActive(u"B1"_s, true);
    client.SetBoardActive(u"B2"_s, true);
    TZB_TaskSettings linked;
    linked.Title = u"Linked"_s;
    TZB_Task* task = TaskStore->CreateNewTask(linked);
    task->fLink = TrelloCardAddressPrefix + u"B1c1"_s;
    frmWizard->f_TrelloDone();

    ASSERT_EQ(frmWizard->Navigation().Page(), 5);
    ASSERT_EQ(frmWizard->lstBoxTrelloDop->count(), 2);
    EXPECT_EQ(frmWizard->lstBoxTrelloDop->item(0)->text(), u"Board B1 [tasks: 1]"_s);
    EXPECT_EQ(frmWizard->lstBoxTrelloDop->item(1)->text(), u"Board B2 [tasks: 2]"_s);
    frmWizard->lstBoxTrelloDop->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(client.Board(u"B2"_s)->ActiveSync);
    frmWizard->btnNextClick();
    ASSERT_EQ(frmWizard->Navigation().Page(), 6);
    EXPECT_EQ(frmWizard->lblTaskCount->text(), u"1"_s);
    EXPECT_FALSE(frmWizard->swTrelloArchived->isChecked()) << "no such rule yet";
    QTest::mouseClick(frmWizard->swTrelloArchived, Qt::LeftButton);
    ASSERT_TRUE(frmWizard->swTrelloArchived->isChecked());
    frmWizard->btnNextClick();
    ASSERT_EQ(frmWizard->Navigation().Page(), 7);
    frmWizard->btnNextClick();

    EXPECT_FALSE(frmWizard->IsOpen());
    EXPECT_FALSE(TrelloClient->BlockTimer());
    EXPECT_TRUE(HasArchivedCardRule(*RulesEngine));
    const std::size_t rules = RulesEngine->RuleList.size();
    EXPECT_EQ(rules, 1u);

    // A second connection adds no second rule; it opens showing the rule is there.
    client.ClearProfile();
    open();
    EXPECT_TRUE(frmWizard->swTrelloArchived->isChecked());
    frmWizard->edTrelloCode->setText(u"v3rifier"_s);
    frmWizard->btnNextClick();
    ASSERT_TRUE(client.Connected());
    frmWizard->f_TrelloDone();
    frmWizard->btnNextClick();
    frmWizard->btnNextClick();
    frmWizard->btnNextClick();
    EXPECT_FALSE(frmWizard->IsOpen());
    EXPECT_EQ(RulesEngine->RuleList.size(), rules);

    // The user deletes the rule; connecting again opens with the switch off and brings no rule back.
    RulesEngine->RuleList.clear();
    client.ClearProfile();
    open();
    EXPECT_FALSE(frmWizard->swTrelloArchived->isChecked());
    frmWizard->edTrelloCode->setText(u"v3rifier"_s);
    frmWizard->btnNextClick();
    ASSERT_TRUE(client.Connected());
    frmWizard->f_TrelloDone();
    frmWizard->btnNextClick();
    frmWizard->btnNextClick();
    frmWizard->btnNextClick();
    EXPECT_FALSE(frmWizard->IsOpen());
    EXPECT_FALSE(HasArchivedCardRule(*RulesEngine));
}

TEST_F(WizardTrelloTest, FirstRunWithTrelloKeepsTheConnectionAndTheRuleInTheNewSettings) {
    // No data folder yet: the wizard runs at the first show.
    QFile::remove(AppDataFolder() + u"Zorbatik.ini"_s);
    TfrmWizard& wizard = Start();
    ASSERT_TRUE(wizard.IsOpen());
    UseFakeTrello(true);
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 4);
    wizard.swTrelloEn->setChecked(true);
    EXPECT_FALSE(wizard.edTrelloLink->text().isEmpty());
    wizard.edTrelloCode->setText(u"v3rifier"_s);
    wizard.btnNextClick();
    ASSERT_TRUE(client.Connected());
    wizard.f_TrelloDone();
    ASSERT_EQ(wizard.Navigation().Page(), 5);
    wizard.swTrelloSync->setChecked(false);
    // Back to the sign-in page and on again: the code is spent, the connection stands.
    wizard.btnPrevClick();
    ASSERT_EQ(wizard.Navigation().Page(), 4);
    EXPECT_TRUE(wizard.btnPrev->isEnabled());
    const qsizetype asked = server.Requests().size();
    wizard.btnNextClick();
    EXPECT_EQ(wizard.Navigation().Page(), 5);
    EXPECT_EQ(server.Requests().size(), asked);
    EXPECT_TRUE(client.Connected());
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_EQ(wizard.Navigation().Page(), 7);
    wizard.btnNextClick();

    ASSERT_FALSE(wizard.IsOpen());
    EXPECT_TRUE(Window().Startup().AppSetToWork());
    EXPECT_FALSE(st_CreateNewTasks);
    EXPECT_TRUE(HasArchivedCardRule(*RulesEngine));
    // The settings written at once hold the rule.
    const IniDocument settings = ReadIni(AppDataFolder() + u"Zorbatik.ini"_s);
    EXPECT_EQ(settings.Keys(u"Rules"_s).size(), 1);
}

// The first run from an empty home, on the window's own Trello client: the user's key and secret,
// the code, the wizard's silent scan, the boards and the finish.
TEST_F(WizardTrelloTest, FirstRunFromAnEmptyHomeSignsInWithTheUsersOwnKey) {
    QFile::remove(AppDataFolder() + u"Zorbatik.ini"_s);
    server.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"B1","name":"Board One"}])");
    server.SetRoute("GET", "/1/boards/B1/labels", 200, "[]");
    server.SetRoute("GET", "/1/boards/B1/cards", 200,
                    R"([{"id":"c1","shortLink":"Ca1","name":"Mine","idList":"l1","idMembers":["m1"]}])");
    server.SetRoute("GET", "/1/boards/B1/lists", 200, R"([{"id":"l1","name":"To do"}])");
    server.RefuseBadSignatures(true);
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    trelloAddresses_ = server.Addresses();
    TfrmWizard& wizard = Start();
    ASSERT_TRUE(wizard.IsOpen());
    ASSERT_NE(TrelloClient, nullptr);
    EXPECT_FALSE(TrelloClient->HasConsumer());

    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    ASSERT_EQ(wizard.Navigation().Page(), 4);
    QTest::mouseClick(wizard.swTrelloEn, Qt::LeftButton);
    ASSERT_TRUE(wizard.swTrelloEn->isChecked());
    EXPECT_TRUE(wizard.lyTrelloConsumer->isVisibleTo(wizard.PageWidget()));
    QTest::keyClicks(wizard.edTrelloApiKey, QString::fromLatin1(kKey));
    QTest::keyClicks(wizard.edTrelloSecret, QString::fromLatin1(kSecret));
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    ASSERT_FALSE(wizard.edTrelloLink->text().isEmpty()) << wizard.lblW3_005->text().toStdString();

    TrelloJobs* jobs = Window().TrelloJobsOfWindow();
    ASSERT_NE(jobs, nullptr);
    QList<bool> silentJobs;
    jobs->JobFinished = [&silentJobs, window = jobs->JobFinished](const TTrelloTask& job) {
        silentJobs.append(job.request.Silent);
        window(job);
    };
    QTest::keyClicks(wizard.edTrelloCode, u"v3rifier"_s);
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    ASSERT_TRUE(TrelloClient->Connected()) << wizard.lblW3_005->text().toStdString();
    ASSERT_TRUE(RunEventLoopUntil([&wizard] { return wizard.Navigation().Page() == 5; }));
    EXPECT_EQ(silentJobs, QList<bool>{true}) << "the wizard's scan shows no notice of its own";
    EXPECT_TRUE(notifier.popups.empty());
    ASSERT_EQ(wizard.lstBoxTrelloDop->count(), 1);
    EXPECT_EQ(wizard.lstBoxTrelloDop->item(0)->text(), u"Board One [tasks: 1]"_s);
    wizard.lstBoxTrelloDop->item(0)->setCheckState(Qt::Checked); // the board is chosen
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    ASSERT_EQ(wizard.Navigation().Page(), 6);
    EXPECT_EQ(wizard.lblTaskCount->text(), u"1"_s);
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    ASSERT_EQ(wizard.Navigation().Page(), 7);
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);

    ASSERT_FALSE(wizard.IsOpen());
    EXPECT_TRUE(Window().Startup().AppSetToWork());
    EXPECT_TRUE(TrelloClient->Connected());
    EXPECT_NE(TaskStore->GetTaskByTrelloLink(u"Ca1"_s), nullptr);
    for (const FakeTrelloServer::Request& request : server.Requests())
        EXPECT_TRUE(request.signatureValid) << request.target.constData();
    ASSERT_TRUE(Settings->SaveIt());
    const IniDocument settings = ReadIni(AppDataFolder() + u"Zorbatik.ini"_s);
    EXPECT_EQ(settings.ReadString(u"Main"_s, TrelloApiKeyName()), QString::fromLatin1(kKey));
    EXPECT_EQ(UnscrambleString(settings.ReadString(u"Main"_s, TrelloSecretInFileName())),
              QString::fromLatin1(kSecret));
    EXPECT_EQ(settings.ReadString(u"Trello"_s, u"UserID"_s), u"m1"_s);
    SetCurrentNotifier(nullptr);
}

TEST_F(WizardTrelloTest, TheCloseGlyphEndsTheTrelloModeWithNothingOfTheFinish) {
    Start();
    UseFakeTrello(false);
    frmWizard->OpenTrelloConnection();
    ASSERT_TRUE(frmWizard->IsOpen());
    ASSERT_TRUE(TrelloClient->BlockTimer());

    frmForms->glyCloseDialogClick(nullptr);

    EXPECT_FALSE(frmWizard->IsOpen());
    EXPECT_FALSE(TrelloClient->BlockTimer());
    EXPECT_FALSE(HasArchivedCardRule(*RulesEngine));
    EXPECT_TRUE(Window().findChild<QWidget*>(u"lyDialogBlack"_s)->isHidden());
}

} // namespace
