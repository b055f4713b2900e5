#pragma once

#include "core/folders/DataFolder.h"
#include "ui/controls/ImageList.h"
#include "ui/forms/PageHostForm.h"
#include "ui/logic/pages/LanguageList.h"
#include "ui/logic/wizard/WizardBoards.h"
#include "ui/logic/wizard/WizardNavigation.h"

#include <QList>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// The first-run wizard's form; its page `lyWizardFull` joins the main window's dialog layer when
// it first opens. In the first run it chooses the language, the board view, the data folder,
// what to do with data found there and an optional Trello connection, and then sets the program
// to work; opened from the Trello menu it shows only the Trello pages. Which page shows and
// which button acts lives in WizardNavigation; this form shows it and does the work.
class TfrmWizard : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmWizard(QWidget* parent = nullptr);
    ~TfrmWizard() override;

    // Opens the wizard: 0 first run, 1 Trello connection; any value above 1 counts as 0.
    void dlg_Wizard(int nWhatType);
    // The Trello menu's connect command.
    void OpenTrelloConnection() { dlg_Wizard(1); }
    // A board scan has ended; the wizard goes on when it was waiting for its own.
    void f_TrelloDone();

    void btnNextClick();
    void btnPrevClick();
    // The glyphs' pictures (the main window's ilBlue18); pages built later get them then.
    void SetImages(const ImageList& ilBlue18);

    // The folder chooser: the folder picked, or empty when the user cancelled. Tests replace it.
    std::function<QString(QWidget* parent, const QString& start)> chooseFolder;

    const WizardNavigation& Navigation() const { return nav_; }
    bool IsOpen() const;
    QWidget* PageWidget() const { return page_; }

    // --- the controls, by page; null until the wizard first opens ---
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QComboBox* cbLanguage = nullptr;
    QCheckBox* swUseKanbanStyle = nullptr;
    QRadioButton* rbW2_001 = nullptr; // application data
    QRadioButton* rbW2_002 = nullptr; // Documents
    QRadioButton* rbW2_003 = nullptr; // beside the executable
    QRadioButton* rbW2_004 = nullptr; // a folder of the user's choice
    QLineEdit* edPathLocation = nullptr;
    QToolButton* glyRestoreFile = nullptr;
    QRadioButton* rbW2_2_001 = nullptr; // start afresh
    QRadioButton* rbW2_2_002 = nullptr; // reuse the data
    QCheckBox* swTrelloEn = nullptr;
    // The API key and secret of the user's own Trello account, shown while the client has none.
    QWidget* lyTrelloConsumer = nullptr;
    QLineEdit* edTrelloApiKey = nullptr;
    QLineEdit* edTrelloSecret = nullptr;
    QToolButton* glyConsumerPage = nullptr; // the developer page, where the user gets both
    QLineEdit* edTrelloLink = nullptr;
    QToolButton* glyOpenLink = nullptr;
    QLineEdit* edTrelloCode = nullptr;
    QToolButton* glyPasteCode = nullptr;
    QLabel* lblW3_005 = nullptr; // the sign-in status
    QCheckBox* swTrelloSync = nullptr;
    QListWidget* lstBoxTrelloDop = nullptr;
    QLabel* lblTaskCount = nullptr;
    QCheckBox* swTrelloArchived = nullptr;

private:
    // Builds the seven pages into the page widget, once.
    void BuildPages();
    void ApplyImages();
    // A page showing picture `picture` of ilBigImage at its left; its controls go into `column`.
    QWidget* BuildPage(const QString& name, int picture, QWidget*& column);
    void BuildConsumerFields(QWidget* column);
    void f_ShowPage();
    void f_ShowInfo(const QString& text, QWidget* control);
    void f_FillLanguages();
    void f_SetLang();
    void cbLanguageChange();
    void rbW2_001Change();
    void rbW2_2_001Change();
    void swTrelloEnSwitch();
    void f_ChooseFolder();
    void f_TestFolder();
    void f_BeginSignIn();
    // Asks Trello for a request token and shows the address where the user allows access.
    void f_SignInAddress();
    void f_ShowSignInProblem();
    // Shows a text of the language in the sign-in status; a language change shows it again.
    void ShowTrelloStatus(const QString& languageText);
    // The key and secret fields, shown while the client has no working pair.
    void f_ShowConsumerFields(bool show);
    // Next with the key and secret fields shown: a pair that yields a request token is kept.
    void f_CheckConsumer();
    void f_Connect();
    void f_FillBoards();
    void f_CountTasks();
    void f_FinishClick();
    bool f_Finish();
    // Claims the data folder for this program; false, with the user told, while another holds it.
    bool f_ClaimFolder(const QString& folder);
    DataFolderType ChosenType() const;
    // The wizard's page stopped showing (the finish, or the close glyph in the Trello mode).
    void PageHidden();

    WizardNavigation nav_;
    ImageList images_;
    ImageList ilBigImage_; // the pages' pictures, painted at the first opening
    QWidget* page_ = nullptr;
    QList<QWidget*> pages_; // the seven pages, page 1 first
    QButtonGroup* placeOptions_ = nullptr;
    QButtonGroup* foundDataOptions_ = nullptr;
    QList<LanguageRow> languageRows_;
    QList<WizardBoardRow> boardRows_;
    // The sign-in succeeded with this code and the scan ran: Next on the sign-in page goes on
    // without signing in again (the code is spent).
    QString signedInCode_;
    bool waitingForScan_ = false;
    bool open_ = false;

    // Captions the language sets.
    QList<std::pair<QWidget*, const QString*>> texts_;
    const QString* trelloStatus_ = nullptr; // the language text the sign-in status shows
    QLabel* lblW1_002 = nullptr;
    QLabel* lblW3_009 = nullptr;
};

extern TfrmWizard* frmWizard;
