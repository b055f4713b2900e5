/*
 * Runs the setup wizard that the main window's dialog layer hosts, either as the first run
 * (language, data folder, Trello) or as the Trello-only mode. Seven pages are built at the first
 * opening. WizardNavigation (nav_) decides which page shows and which piece of work each Next
 * click asks for. The form does that work: it tests the folder, checks the consumer pair or the
 * sign-in code, and counts tasks, then reports the outcome back to nav_. Trello calls may run the
 * event loop, so after each one the code checks open_ and keeps nothing if the wizard closed
 * meanwhile. Finishing commits the folder, the rule and the settings, then hides only the wizard's
 * page.
 */
#include "ui/forms/FrmWizard.h"

#include "core/folders/DataFolderLock.h"
#include "core/folders/DataFolderSetup.h"
#include "core/log/Log.h"
#include "core/rules/ArchivedCardRule.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/TaskStore.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "online/TrelloClient.h"
#include "platform/Clipboard.h"
#include "platform/ShellOpen.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/WizardPictures.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/DialogFrameStyle.h"
#include "ui/pages/LanguagePage.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Points at the live wizard for the rest of the program; the destructor clears it only when it
// still points here.
TfrmWizard* frmWizard = nullptr;

namespace {

// The page size; the button panel takes the bottom kButtonPanelHeight pixels, so each page gets
// 722×368.
constexpr int kWidth = 722;
constexpr int kHeight = 433;
constexpr int kButtonPanelHeight = 65;
// The size passed with the wizard's title to the dialog layer's dlg_SetTitle.
constexpr int kTitleImage = 48;

// Reports the page being hidden, also while the window is not on screen.
class HideWatcher final : public QObject {
public:
    // Owned by its parent QObject; `hidden` is called on every HideToParent the watched widget
    // receives.
    HideWatcher(QObject* parent, std::function<void()> hidden)
        : QObject(parent), hidden_(std::move(hidden)) {}

protected:
    // Only watches and never swallows an event: the base filter's answer is returned, so the page
    // still handles its own hide.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::HideToParent)
            hidden_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> hidden_;
};

// A word-wrapped label named for lookups by findChild; a header's font is 1.4 times the inherited
// size and bold, e.g. 9 pt becomes 12.6 pt.
QLabel* Caption(QWidget* parent, const QString& name, bool header = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (header) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.4);
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Used unless chooseFolder is replaced; returns an empty string when the user cancels, which
// f_ChooseFolder treats as no change.
QString DefaultFolderChooser(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

} // namespace

// Only the outer page exists after construction; the pages' controls and the images wait for
// dlg_Wizard.
TfrmWizard::TfrmWizard(QWidget* parent)
    : PageHostForm(QStringLiteral("frmWizard"), {QStringLiteral("lyWizardFull")}, parent) {
    frmWizard = this;
    // Replaceable so that the folder choice need not show a native dialog.
    chooseFolder = DefaultFolderChooser;
    page_ = Page(u"lyWizardFull"_s);
    // The seven pages' controls are built at the wizard's first opening.
    page_->resize(kWidth, kHeight);
    // The watcher is parented to the form. It calls PageHidden however the dialog layer hides the
    // page, not only when the wizard closes itself.
    page_->installEventFilter(new HideWatcher(this, [this] { PageHidden(); }));
}

TfrmWizard::~TfrmWizard() {
    if (frmWizard == this)
        frmWizard = nullptr;
}

// ---- building ----

QWidget* TfrmWizard::BuildPage(const QString& name, int picture, QWidget*& column) {
    // Each page is a hidden child of page_ filling the area above the button panel; f_ShowPage
    // later shows exactly one of them by its place in pages_.
    auto* page = new QWidget(page_);
    page->setObjectName(name);
    page->setGeometry(0, 0, kWidth, kHeight - kButtonPanelHeight);
    page->hide();
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(35, 34, 35, 0);
    row->setSpacing(31);
    auto* image = new QLabel(page);
    image->setObjectName(name + u"_picture"_s);
    image->setFixedSize(kWizardPictureSize);
    // ilBigImage_ must already hold the painted pictures, which is why BuildPages fills it before
    // the first BuildPage call.
    image->setPixmap(ilBigImage_.Icon(picture).pixmap(kWizardPictureSize));
    row->addWidget(image, 0, Qt::AlignTop);
    column = new QWidget(page);
    auto* controls = new QVBoxLayout(column);
    controls->setContentsMargins(0, 0, 0, 0);
    row->addWidget(column, 1);
    // The append order fixes the page numbers: the first page built is page 1, so reordering the
    // BuildPage calls changes what each nav_.Page() value shows.
    pages_.append(page);
    return page;
}

void TfrmWizard::BuildPages() {
    // Builds only once; a second dlg_Wizard finds pages_ filled and reuses the controls.
    if (!pages_.isEmpty())
        return;
    DialogFrameStyle::EnsureValidationRules(page_);
    ilBigImage_ = PaintedWizardPictures();
    auto add = [](QWidget* column, QWidget* control) {
        static_cast<QVBoxLayout*>(column->layout())->addWidget(control);
        return control;
    };
    // Keeps the address of the language text, not a copy, so f_SetLang can put in whatever that
    // text holds after a language change; the source must outlive the form.
    auto text = [this](QWidget* control, const QString& source) { texts_.append({control, &source}); };
    auto finish = [](QWidget* column) { static_cast<QVBoxLayout*>(column->layout())->addStretch(1); };

    // 1: language and board view
    QWidget* column = nullptr;
    BuildPage(u"lyWiz1"_s, 0, column);
    text(add(column, Caption(column, u"lblW1_001"_s, true)), lng_frmWizard_W1_Welcome);
    lblW1_002 = Caption(column, u"lblW1_002"_s);
    add(column, lblW1_002);
    text(add(column, Caption(column, u"lblLanguage"_s)), lng_frmDlg_LanguageEdit);
    cbLanguage = new QComboBox(column);
    cbLanguage->setObjectName(u"cbLanguage"_s);
    cbLanguage->setIconSize(QSize(32, 24));
    add(column, cbLanguage);
    text(add(column, Caption(column, u"lblW1_003"_s)), lng_frmMain_TaskDisplayStyle);
    swUseKanbanStyle = new QCheckBox(column);
    swUseKanbanStyle->setObjectName(u"swUseKanbanStyle"_s);
    text(add(column, swUseKanbanStyle), lng_frmMain_TaskStyleKanban);
    finish(column);

    // 2: the data folder
    BuildPage(u"lyWiz2_1"_s, 1, column);
    text(add(column, Caption(column, u"lblW2_000"_s, true)), lng_frmWizard_W2_Title);
    text(add(column, Caption(column, u"lblW2_001"_s)), lng_frmWizard_W2_DBPlace);
    placeOptions_ = new QButtonGroup(this);
    const std::pair<QRadioButton**, const QString*> places[] = {{&rbW2_001, &lng_frmWizard_W2_PlaceDef},
                                                                {&rbW2_002, &lng_frmWizard_W2_PlaceDoc},
                                                                {&rbW2_003, &lng_frmWizard_W2_PlacePortable},
                                                                {&rbW2_004, &lng_frmWizard_W2_PlaceMy}};
    // The four place buttons get consecutive ids starting at AppData. ChosenType casts an id
    // straight back to DataFolderType, so this list must keep the enum's order from AppData on.
    int id = static_cast<int>(DataFolderType::AppData);
    for (const auto& [button, caption] : places) {
        *button = new QRadioButton(column);
        (*button)->setObjectName(u"rbW2_00%1"_s.arg(id));
        placeOptions_->addButton(*button, id++);
        text(add(column, *button), *caption);
    }
    // idToggled fires for the button turned off as well as the one turned on; reacting only to
    // `on` runs the update once per switch.
    connect(placeOptions_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rbW2_001Change();
    });
    // Looked up by name in rbW2_001Change to grey it with the path field, so it is not kept in a
    // member.
    QLabel* lblW2_002 = Caption(column, u"lblW2_002"_s);
    text(add(column, lblW2_002), lng_frmWizard_W2_PlaceEdit);
    auto* pathRow = new QWidget(column);
    auto* pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    edPathLocation = new QLineEdit(pathRow);
    edPathLocation->setObjectName(u"edPathLocation"_s);
    // Read-only because the path comes from the place buttons or the folder chooser, never from
    // typing.
    edPathLocation->setReadOnly(true);
    pathLayout->addWidget(edPathLocation, 1);
    glyRestoreFile = new QToolButton(pathRow);
    glyRestoreFile->setObjectName(u"glyRestoreFile"_s);
    glyRestoreFile->setText(u"…"_s);
    glyRestoreFile->setCursor(Qt::PointingHandCursor);
    pathLayout->addWidget(glyRestoreFile);
    connect(glyRestoreFile, &QToolButton::clicked, this, [this] { f_ChooseFolder(); });
    add(column, pathRow);
    finish(column);

    // 3: data found in the folder
    BuildPage(u"lyWiz2_2"_s, 1, column);
    text(add(column, Caption(column, u"lblW2_000_2"_s, true)), lng_frmWizard_W2_Title);
    text(add(column, Caption(column, u"lblW2_003"_s)), lng_frmWizard_W2_FoundDB);
    foundDataOptions_ = new QButtonGroup(this);
    rbW2_2_001 = new QRadioButton(column);
    rbW2_2_001->setObjectName(u"rbW2_2_001"_s);
    text(add(column, rbW2_2_001), lng_frmWizard_W2_FoundCreateNew);
    rbW2_2_002 = new QRadioButton(column);
    rbW2_2_002->setObjectName(u"rbW2_2_002"_s);
    text(add(column, rbW2_2_002), lng_frmWizard_W2_FoundUse);
    foundDataOptions_->addButton(rbW2_2_001);
    foundDataOptions_->addButton(rbW2_2_002);
    // Fires for both buttons on each switch. rbW2_2_001Change reads both states, so the last call
    // sees the final choice; dlg_Wizard blocks these signals while it clears both.
    connect(foundDataOptions_, &QButtonGroup::buttonToggled, this, [this] { rbW2_2_001Change(); });
    finish(column);

    // 4: Trello sign-in
    BuildPage(u"lyWiz3_1"_s, 2, column);
    text(add(column, Caption(column, u"lblW3_Title"_s, true)), lng_frmWizard_W3_Title);
    swTrelloEn = new QCheckBox(column);
    swTrelloEn->setObjectName(u"swTrelloEn"_s);
    text(add(column, swTrelloEn), lng_frmWizard_W3_Sync);
    connect(swTrelloEn, &QCheckBox::toggled, this, [this] { swTrelloEnSwitch(); });
    text(add(column, Caption(column, u"lblW3_002"_s)), lng_frmWizard_W3_Connect);
    BuildConsumerFields(column);
    text(add(column, Caption(column, u"lblW3_003"_s)), lng_frmDlg_lblTrelloLink);
    // Builds a row of a stretching line edit and a glyph button, and hands both back through the
    // reference parameters.
    auto fieldRow = [column](QLineEdit*& field, QToolButton*& glyph, const QString& fieldName,
                             const QString& glyphName, const QString& glyphText) {
        auto* row = new QWidget(column);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        field = new QLineEdit(row);
        field->setObjectName(fieldName);
        layout->addWidget(field, 1);
        glyph = new QToolButton(row);
        glyph->setObjectName(glyphName);
        glyph->setText(glyphText);
        glyph->setCursor(Qt::PointingHandCursor);
        layout->addWidget(glyph);
        static_cast<QVBoxLayout*>(column->layout())->addWidget(row);
    };
    fieldRow(edTrelloLink, glyOpenLink, u"edTrelloLink"_s, u"glyOpenLink"_s, u"↗"_s);
    edTrelloLink->setReadOnly(true);
    // An empty link means no sign-in address has been obtained yet, so there is nothing to open.
    connect(glyOpenLink, &QToolButton::clicked, this, [this] {
        if (!edTrelloLink->text().isEmpty())
            OpenURL(edTrelloLink->text());
    });
    text(add(column, Caption(column, u"lblW3_004"_s)), lng_frmDlg_lblTrelloCode);
    fieldRow(edTrelloCode, glyPasteCode, u"edTrelloCode"_s, u"glyPasteCode"_s, u"⎘"_s);
    connect(glyPasteCode, &QToolButton::clicked, this, [this] { edTrelloCode->setText(GetClipboardText()); });
    // The Trello status line; its text is not in texts_ because ShowTrelloStatus chooses it and
    // f_SetLang renders it again from trelloStatus_.
    lblW3_005 = Caption(column, u"lblW3_005"_s);
    lblW3_005->setEnabled(false);
    add(column, lblW3_005);
    finish(column);

    // 5: boards
    BuildPage(u"lyWiz3_2"_s, 2, column);
    text(add(column, Caption(column, u"lblW3_Title1"_s, true)), lng_frmWizard_W3_Title);
    swTrelloSync = new QCheckBox(column);
    swTrelloSync->setObjectName(u"swTrelloSync"_s);
    swTrelloSync->setChecked(true);
    text(add(column, swTrelloSync), lng_frmWizard_W3_CreateTask);
    text(add(column, Caption(column, u"lblW3_007"_s)), lng_frmWizard_W3_BoardsList);
    lstBoxTrelloDop = new QListWidget(column);
    lstBoxTrelloDop->setObjectName(u"lstBoxTrelloDop"_s);
    add(column, lstBoxTrelloDop);
    // f_FillBoards blocks this list's signals, so only the user's ticks reach this handler. A row
    // outside boardRows_ is ignored. Otherwise the row's active flag and the client's board
    // setting follow the tick.
    connect(lstBoxTrelloDop, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = lstBoxTrelloDop->row(item);
        if (row < 0 || row >= boardRows_.size())
            return;
        boardRows_[row].active = item->checkState() == Qt::Checked;
        if (TrelloClient)
            TrelloClient->SetBoardActive(boardRows_[row].boardId, boardRows_[row].active);
    });

    // 6: last Trello settings
    BuildPage(u"lyWiz3_3"_s, 2, column);
    text(add(column, Caption(column, u"lblW3_Title2"_s, true)), lng_frmWizard_W3_Title);
    text(add(column, Caption(column, u"lblW3_008"_s)), lng_frmWizard_W3_Last);
    auto* countRow = new QWidget(column);
    auto* countLayout = new QHBoxLayout(countRow);
    countLayout->setContentsMargins(0, 0, 0, 0);
    lblTaskCount = Caption(countRow, u"lblTaskCount"_s, true);
    lblTaskCount->setWordWrap(false);
    // Stays at 0 until f_CountTasks runs on the way to this page.
    lblTaskCount->setText(u"0"_s);
    countLayout->addWidget(lblTaskCount);
    lblW3_009 = Caption(countRow, u"lblW3_009"_s);
    // Registered without add() because it sits in the count row beside lblTaskCount, not directly
    // in the column.
    text(lblW3_009, lng_frmWizard_W3_Tasks);
    countLayout->addWidget(lblW3_009, 1);
    add(column, countRow);
    QLabel* lblW3_010 = Caption(column, u"lblW3_010"_s);
    lblW3_010->setEnabled(false);
    text(add(column, lblW3_010), lng_frmWizard_W3_TasksDesk);
    text(add(column, Caption(column, u"lblW3_011"_s)), lng_frmWizard_W3_Rules);
    swTrelloArchived = new QCheckBox(column);
    swTrelloArchived->setObjectName(u"swTrelloArchived"_s);
    swTrelloArchived->setChecked(true);
    text(add(column, swTrelloArchived), lng_frmWizard_W3_AutoCompleted);
    QLabel* lblW3_013 = Caption(column, u"lblW3_013"_s);
    lblW3_013->setEnabled(false);
    text(add(column, lblW3_013), lng_frmWizard_W3_RulesAfter);
    finish(column);

    // 7: done
    BuildPage(u"lyWiz4"_s, 0, column);
    text(add(column, Caption(column, u"lblW4_Title"_s, true)), lng_frmWizard_W4_Title);
    text(add(column, Caption(column, u"lblW4_001"_s)), lng_frmWizard_W4_DoneTxt);
    finish(column);

    // The buttons under the pages.
    auto* buttons = new QWidget(page_);
    buttons->setObjectName(u"lyWizardButtons"_s);
    buttons->setGeometry(0, kHeight - kButtonPanelHeight, kWidth, kButtonPanelHeight);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(15, 15, 30, 15);
    buttonRow->addStretch(1);
    btnPrev = new QPushButton(buttons);
    btnPrev->setObjectName(u"btnPrev"_s);
    btnPrev->setFixedSize(120, 33);
    // btnNext is not in texts_: its caption depends on whether the next click completes the
    // wizard, so f_ShowPage and f_SetLang set it.
    text(btnPrev, lng_frmWizard_Prev);
    buttonRow->addWidget(btnPrev);
    btnNext = new QPushButton(buttons);
    btnNext->setObjectName(u"btnNext"_s);
    btnNext->setFixedSize(120, 33);
    buttonRow->addWidget(btnNext);
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });

    // The language box reports its changes only once it is filled.
    connect(cbLanguage, &QComboBox::activated, this, [this] { cbLanguageChange(); });
}

// Holds the API key and secret fields for when no consumer pair is known or Trello refused the
// kept one; the block stays hidden until f_ShowConsumerFields(true).
void TfrmWizard::BuildConsumerFields(QWidget* column) {
    lyTrelloConsumer = new QWidget(column);
    lyTrelloConsumer->setObjectName(u"lyTrelloConsumer"_s);
    auto* block = new QVBoxLayout(lyTrelloConsumer);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(2);
    // The text has the column's whole width and the link sits under it: beside the link, a long
    // translation wraps into more lines than the page holds.
    QLabel* whereText = Caption(lyTrelloConsumer, u"lblW3_ConsumerWhere"_s);
    texts_.append({whereText, &lng_frmWizard_W3_ConsumerWhere});
    block->addWidget(whereText);
    glyConsumerPage = new QToolButton(lyTrelloConsumer);
    glyConsumerPage->setObjectName(u"glyConsumerPage"_s);
    glyConsumerPage->setCursor(Qt::PointingHandCursor);
    glyConsumerPage->setToolButtonStyle(Qt::ToolButtonTextOnly);
    texts_.append({glyConsumerPage, &lng_frmWizard_W3_ConsumerPage});
    // Through the safe opener, as every link.
    connect(glyConsumerPage, &QToolButton::clicked, this, [] {
        if (TrelloClient)
            OpenURL(TrelloClient->Addresses().DeveloperPage().toString());
    });
    block->addWidget(glyConsumerPage, 0, Qt::AlignLeft);
    // The key and the secret side by side: one row less on a full page.
    auto* fields = new QHBoxLayout();
    // A spacing goes in only before the second field, so the key and the secret sit 12 pixels
    // apart with none before the first.
    const auto field = [this, fields](QLineEdit*& edit, const QString& name, const QString& caption) {
        if (fields->count() > 0)
            fields->addSpacing(12);
        QLabel* label = Caption(lyTrelloConsumer, name + u"_caption"_s);
        label->setWordWrap(false);
        texts_.append({label, &caption});
        fields->addWidget(label);
        edit = new QLineEdit(lyTrelloConsumer);
        edit->setObjectName(name);
        fields->addWidget(edit, 1);
    };
    field(edTrelloApiKey, u"edTrelloApiKey"_s, lng_frmWizard_W3_ApiKey);
    field(edTrelloSecret, u"edTrelloSecret"_s, lng_frmWizard_W3_Secret);
    // The secret is masked as it is typed.
    edTrelloSecret->setEchoMode(QLineEdit::Password);
    block->addLayout(fields);
    lyTrelloConsumer->hide();
    // Added to the column after lblW3_002, so it shows between the connect text and the link
    // caption.
    static_cast<QVBoxLayout*>(column->layout())->addWidget(lyTrelloConsumer);
}

// Before the first opening the images are only kept; dlg_Wizard applies them right after building
// the pages.
void TfrmWizard::SetImages(const ImageList& ilBlue18) {
    images_ = ilBlue18;
    if (!pages_.isEmpty())
        ApplyImages();
}

void TfrmWizard::ApplyImages() {
    const ImageList& ilBlue18 = images_;
    const std::pair<QToolButton*, int> glyphs[] = {
        {glyRestoreFile, 46}, {glyOpenLink, 24}, {glyPasteCode, 45}};
    // An index the image list has no icon for is skipped, and that button keeps its text glyph.
    for (const auto& [glyph, index] : glyphs) {
        const QIcon icon = ilBlue18.Icon(index);
        if (icon.isNull())
            continue;
        glyph->setIcon(icon);
        glyph->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // The guard stops a second SetImages call from adding a second leading folder icon to the path
    // field.
    if (const QIcon folder = ilBlue18.Icon(51); !folder.isNull() && !edPathLocation->findChild<QAction*>())
        edPathLocation->addAction(folder, QLineEdit::LeadingPosition);
}

// ---- opening and showing ----

bool TfrmWizard::IsOpen() const {
    // Open means the wizard started and has not been reported hidden, and its page still exists
    // and is not hidden.
    return open_ && page_ && !page_->isHidden();
}

void TfrmWizard::dlg_Wizard(int nWhatType) {
    if (pages_.isEmpty()) {
        BuildPages();
        ApplyImages();
    }
    const WizardMode mode = WizardNavigation::ModeOf(nWhatType);
    nav_.Open(mode);
    // A new opening starts with no board scan awaited and no sign-in code spent, so old results
    // from an earlier run do not count.
    waitingForScan_ = false;
    signedInCode_.clear();
    DialogKind = 0;
    // The sync timer stays blocked while the wizard is open; PageHidden releases it.
    if (TrelloClient)
        TrelloClient->SetBlockTimer(true);
    if (frmForms) {
        frmForms->HideAllDialogs();
        // The first run ends only by its finish.
        frmForms->glyCloseDialog()->setEnabled(mode == WizardMode::Trello);
        frmForms->dlg_SetTitle(lng_frmWizard_Title, kTitleImage);
    }
    f_FillLanguages();
    f_SetLang();
    if (frmMain)
        frmMain->f_ChangeAllLang();

    // Clears validation marks left from an earlier run.
    DialogFrameStyle::SetValid(edPathLocation, true);
    DialogFrameStyle::SetValid(edTrelloCode, true);
    edTrelloLink->clear();
    f_ShowConsumerFields(false);
    edTrelloCode->clear();
    edTrelloCode->setEnabled(true);
    ShowTrelloStatus(lng_frmDlg_lblTrelloWaiting);
    {
        // An exclusive group cannot leave both radio buttons unchecked, so exclusivity is dropped
        // for the reset. Signals are blocked so nav_ is not told of a choice while both are
        // cleared.
        const QSignalBlocker quiet(foundDataOptions_);
        foundDataOptions_->setExclusive(false);
        rbW2_2_001->setChecked(false);
        rbW2_2_002->setChecked(false);
        foundDataOptions_->setExclusive(true);
    }
    if (mode == WizardMode::Trello)
        swTrelloSync->setChecked(st_CreateNewTasks);
    // The first run offers the rule; the Trello mode shows whether it exists, so that a rule the
    // user deleted does not come back unasked. On, the finish adds it unless one exists; turned
    // off in the Trello mode, it goes.
    swTrelloArchived->setChecked(mode == WizardMode::FirstRun ||
                                 (RulesEngine && HasArchivedCardRule(*RulesEngine)));
    // rbW2_001Change is called directly because setChecked does not signal when this button was
    // already checked from an earlier run.
    rbW2_001->setChecked(true);
    rbW2_001Change();
    {
        // Trello mode turns it on below, which begins the sign-in once the page shows.
        const QSignalBlocker quiet(swTrelloEn);
        // swTrelloEnSwitch runs next while open_ is still false, so the controls are set without
        // starting a sign-in.
        swTrelloEn->setChecked(false);
    }
    swTrelloEnSwitch();

    // Set before the page shows, so anything the showing triggers, such as the sign-in started
    // below, sees the wizard as open.
    open_ = true;
    if (frmForms)
        frmForms->ShowHostedPage(page_, QSize(kWidth, kHeight));
    else
        page_->show();
    f_ShowPage();
    // The switch was just cleared, so checking it always emits toggled. swTrelloEnSwitch then runs
    // with open_ true and begins the sign-in.
    if (mode == WizardMode::Trello)
        swTrelloEn->setChecked(true);
    else
        cbLanguage->setFocus();
}

// Pages are numbered from 1: with nav_.Page() equal to 3, index 2 (lyWiz2_2) shows and the rest
// hide; a number outside 1..7 shows none.
void TfrmWizard::f_ShowPage() {
    for (qsizetype i = 0; i < pages_.size(); ++i)
        pages_[i]->setVisible(i + 1 == nav_.Page());
    btnPrev->setEnabled(nav_.PrevEnabled());
    btnNext->setEnabled(nav_.NextEnabled());
    btnNext->setText(nav_.NextCompletes() ? lng_frmWizard_Complete : lng_frmWizard_Next);
    // The current page number is also kept as the page's "Tag" property.
    page_->setProperty("Tag", nav_.Page());
}

void TfrmWizard::f_ShowInfo(const QString& text, QWidget* control) {
    if (frmForms)
        frmForms->f_ShowInfo(text, control);
}

// Runs once per opening: the hide from f_FinishClick reaches here through the watcher and the
// direct call after it, and the open_ guard makes the second one change nothing.
void TfrmWizard::PageHidden() {
    if (!open_)
        return;
    // Closed by the close glyph or by the finish: the sync timer may act again.
    open_ = false;
    // A scan that finishes after the wizard closed no longer fills the boards page, because
    // f_TrelloDone checks this flag.
    waitingForScan_ = false;
    if (TrelloClient)
        TrelloClient->SetBlockTimer(false);
}

// ---- language ----

void TfrmWizard::f_FillLanguages() {
    // Signals are blocked so that filling and preselecting do not count as the user's choice; the
    // box listens only to activated anyway.
    const QSignalBlocker quiet(cbLanguage);
    cbLanguage->setUpdatesEnabled(false);
    cbLanguage->clear();
    // With no Settings the rows come from an empty folder name and nothing is preselected.
    const QString folder = Settings ? Settings->LanguageFolder() : QString();
    languageRows_ = LanguageRows(folder);
    for (const LanguageRow& row : languageRows_)
        cbLanguage->addItem(LanguageRowImage(row.image), row.text);
    if (Settings)
        cbLanguage->setCurrentIndex(
            PreselectedLanguageRow(languageRows_, Settings->LanguageName(), Settings->LanguageLocal()));
    cbLanguage->setUpdatesEnabled(true);
}

void TfrmWizard::f_SetLang() {
    // Only labels and buttons (check boxes, radio and tool buttons included) take a text; any
    // other registered control is skipped.
    for (const auto& [control, source] : texts_) {
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(*source);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(*source);
    }
    lblW1_002->setText(lng_frmWizard_W1_Begin1 + u'\n' + lng_frmWizard_W1_Begin2);
    btnNext->setText(nav_.NextCompletes() ? lng_frmWizard_Complete : lng_frmWizard_Next);
    // Null before the first ShowTrelloStatus; on the first opening f_SetLang runs before
    // dlg_Wizard sets the status.
    if (trelloStatus_)
        lblW3_005->setText(*trelloStatus_);
    if (frmForms)
        frmForms->dlg_SetTitle(lng_frmWizard_Title, kTitleImage);
}

void TfrmWizard::ShowTrelloStatus(const QString& languageText) {
    // The address is kept so a later language change shows the same status in the new language;
    // the argument must be a lasting language text, not a temporary.
    trelloStatus_ = &languageText;
    lblW3_005->setText(languageText);
}

void TfrmWizard::cbLanguageChange() {
    // The main window switches the program's language first, so the texts f_SetLang reads are
    // already the new ones.
    const LanguageSelection selection = LanguageOfRow(languageRows_, cbLanguage->currentIndex());
    if (frmMain) {
        frmMain->f_SetNormalLang(selection.name, selection.builtIn);
        frmMain->f_ChangeAllLang();
    }
    f_SetLang();
    nav_.LanguageChanged();
    f_ShowPage();
}

// ---- the data folder ----

DataFolderType TfrmWizard::ChosenType() const {
    const int id = placeOptions_->checkedId();
    // checkedId is -1 while no place button is checked; that case counts as AppData.
    return id < 0 ? DataFolderType::AppData : static_cast<DataFolderType>(id);
}

void TfrmWizard::rbW2_001Change() {
    const DataFolderType type = ChosenType();
    // Only the own-folder choice lets the user edit or browse the path; every other choice shows
    // the folder offered for it under the main window's roots.
    const bool own = type == DataFolderType::Chosen;
    edPathLocation->setEnabled(own);
    glyRestoreFile->setEnabled(own);
    if (QWidget* caption = page_->findChild<QWidget*>(u"lblW2_002"_s))
        caption->setEnabled(own);
    if (!own && frmMain)
        edPathLocation->setText(OfferedDataFolder(type, frmMain->FolderRoots()));
    DialogFrameStyle::SetValid(edPathLocation, true);
}

void TfrmWizard::f_ChooseFolder() {
    // With no chooser set, the browse button does nothing.
    if (!chooseFolder)
        return;
    const QString chosen = chooseFolder(page_, edPathLocation->text());
    if (chosen.isEmpty())
        return;
    // Stored with a trailing slash, the form in which the path is tested and committed.
    edPathLocation->setText(WithTrailingSlash(chosen));
    DialogFrameStyle::SetValid(edPathLocation, true);
}

void TfrmWizard::f_TestFolder() {
    // The mark is cleared first, so a path that now passes no longer shows as invalid.
    DialogFrameStyle::SetValid(edPathLocation, true);
    const DataFolderTest test = TestDataFolder(edPathLocation->text());
    // A folder that fails the test leaves nav_ untold, so the page stays and the message points at
    // the path field.
    if (!test.usable) {
        LogIt(u"Wizard: the folder cannot hold the data: "_s + test.error);
        DialogFrameStyle::SetValid(edPathLocation, false);
        f_ShowInfo(lng_frmWizard_ErrorPath, edPathLocation);
        return;
    }
    // nav_ learns whether the folder already holds data, the case the next page asks about.
    nav_.FolderTested(true, test.holdsData);
}

void TfrmWizard::rbW2_2_001Change() {
    // None when neither button is checked, as right after dlg_Wizard clears them.
    WizardDataChoice choice = WizardDataChoice::None;
    if (rbW2_2_001->isChecked())
        choice = WizardDataChoice::StartAfresh;
    else if (rbW2_2_002->isChecked())
        choice = WizardDataChoice::Reuse;
    nav_.SetDataChoice(choice);
    f_ShowPage();
}

// ---- Trello ----

void TfrmWizard::swTrelloEnSwitch() {
    const bool on = swTrelloEn->isChecked();
    nav_.SetTrelloOn(on);
    for (const QString& name : {u"lblW3_003"_s, u"lblW3_004"_s})
        if (QWidget* caption = page_->findChild<QWidget*>(name))
            caption->setEnabled(on);
    edTrelloLink->setEnabled(on);
    lyTrelloConsumer->setEnabled(on);
    glyOpenLink->setEnabled(on);
    // The code field stays disabled once a code has been spent, since that code cannot be used
    // again.
    edTrelloCode->setEnabled(on && signedInCode_.isEmpty());
    glyPasteCode->setEnabled(on);
    DialogFrameStyle::SetValid(edTrelloCode, true);
    // A new sign-in starts only when the wizard is open and neither a link nor a spent code
    // exists; turning the switch off and on again keeps the address already shown.
    if (on && open_ && edTrelloLink->text().isEmpty() && signedInCode_.isEmpty())
        f_BeginSignIn();
}

void TfrmWizard::f_BeginSignIn() {
    if (!TrelloClient || !frmMain)
        return;
    // The secret service may answer after the wizard has gone.
    auto begin = [self = QPointer<TfrmWizard>(this)] {
        if (self)
            self->f_SignInAddress();
    };
    // A consumer pair already held goes straight to the address. Otherwise the main window reads
    // the pair first and calls back.
    if (TrelloClient->HasConsumer())
        f_SignInAddress();
    else
        frmMain->ReadTrelloConsumer(begin);
}

void TfrmWizard::f_SignInAddress() {
    // A callback arriving after the wizard closed starts no sign-in.
    if (!TrelloClient || !open_)
        return;
    if (!TrelloClient->HasConsumer()) {
        f_ShowSignInProblem();
        return;
    }
    f_ShowConsumerFields(false);
    const QUrl address = TrelloClient->BeginSignIn();
    edTrelloLink->setText(address.toString());
    // An empty address means Trello gave none; f_ShowSignInProblem then decides between the
    // consumer fields and a plain error.
    if (address.isEmpty())
        f_ShowSignInProblem();
    else
        ShowTrelloStatus(lng_frmDlg_lblTrelloWaiting);
}

void TfrmWizard::f_ShowSignInProblem() {
    // Three outcomes: no pair shows the fields with the no-consumer text. A refusal before any
    // code was spent shows the fields with the refused text. Anything else, such as a network
    // failure with a pair held, shows only the error status.
    const bool noConsumer = !TrelloClient || !TrelloClient->HasConsumer();
    const bool refused = TrelloClient && TrelloClient->SignInOutcome() == TrelloSignInOutcome::Unauthorized &&
                         signedInCode_.isEmpty();
    if (!noConsumer && !refused) {
        ShowTrelloStatus(lng_frmDlg_lblTrelloError);
        return;
    }
    // No pair, or Trello refused the one kept (revoked, say): the user enters one.
    f_ShowConsumerFields(true);
    ShowTrelloStatus(noConsumer ? lng_frmWizard_W3_NoConsumer : lng_frmWizard_W3_ConsumerRefused);
}

void TfrmWizard::f_ShowConsumerFields(bool show) {
    lyTrelloConsumer->setVisible(show);
    DialogFrameStyle::SetValid(edTrelloApiKey, true);
    DialogFrameStyle::SetValid(edTrelloSecret, true);
    // Hiding always empties both fields, so a pair typed but not accepted is not left behind.
    if (!show) {
        edTrelloApiKey->clear();
        edTrelloSecret->clear();
    } else if (edTrelloApiKey->text().isEmpty() && Settings) {
        // A key kept without its secret (a secret service that lost it): only the secret is new.
        edTrelloApiKey->setText(Settings->TrelloApiKey());
    }
}

void TfrmWizard::f_CheckConsumer() {
    const QString key = edTrelloApiKey->text().trimmed();
    const QString secret = edTrelloSecret->text().trimmed();
    DialogFrameStyle::SetValid(edTrelloApiKey, true);
    DialogFrameStyle::SetValid(edTrelloSecret, true);
    // Either field empty, or no client or main window, keeps the page. The mark goes to the key
    // field when it is empty, otherwise to the secret field.
    if (key.isEmpty() || secret.isEmpty() || !TrelloClient || !frmMain) {
        nav_.ConnectFailed();
        QLineEdit* missing = key.isEmpty() ? edTrelloApiKey : edTrelloSecret;
        missing->setFocus();
        DialogFrameStyle::SetValid(missing, false);
        f_ShowInfo(lib_lng_Dlg_Text_InvalidValue, missing);
        return;
    }
    // The page is redrawn before Trello is asked, because that call may run the event loop.
    nav_.ConnectBegun();
    f_ShowPage();
    ShowTrelloStatus(lng_frmDlg_lblTrelloCheck);
    TrelloClient->SetConsumer(key, secret);
    const QUrl address = TrelloClient->BeginSignIn();
    // Closed while Trello was asked: nothing is kept.
    if (!open_) {
        // When the wizard closed meanwhile, a pair that got no address is dropped; one that got an
        // address stays set.
        if (address.isEmpty())
            TrelloClient->SetConsumer({}, {});
        return;
    }
    // The check never moves the wizard on: the page stays so the user can open the link and enter
    // the code.
    nav_.ConnectFailed(); // the page stays, for the code
    if (address.isEmpty()) {
        // Only a pair Trello accepts is kept.
        const bool refused = TrelloClient->SignInOutcome() == TrelloSignInOutcome::Unauthorized;
        TrelloClient->SetConsumer({}, {});
        DialogFrameStyle::SetValid(edTrelloApiKey, false);
        DialogFrameStyle::SetValid(edTrelloSecret, false);
        ShowTrelloStatus(refused ? lng_frmWizard_W3_ConsumerRefused : lng_frmDlg_lblTrelloError);
        return;
    }
    // Only an accepted pair reaches here; the main window keeps it, and the fields are hidden and
    // emptied.
    frmMain->KeepTrelloConsumer(key, secret);
    f_ShowConsumerFields(false);
    edTrelloLink->setText(address.toString());
    ShowTrelloStatus(lng_frmDlg_lblTrelloWaiting);
}

void TfrmWizard::f_Connect() {
    // While the consumer fields show, Next checks the typed pair instead of a code.
    if (!lyTrelloConsumer->isHidden()) {
        f_CheckConsumer();
        return;
    }
    const QString code = edTrelloCode->text().trimmed();
    DialogFrameStyle::SetValid(edTrelloCode, true);
    // Back on this page after the scan: the code is spent, the connection stands.
    if (!signedInCode_.isEmpty() && TrelloClient && TrelloClient->Connected()) {
        nav_.ConnectBegun();
        nav_.BoardsScanned();
        return;
    }
    // A code of six characters or fewer is refused before Trello is asked: "abc123" fails,
    // "abc1234" goes on.
    if (code.size() <= 6) {
        nav_.ConnectFailed();
        edTrelloCode->setFocus();
        DialogFrameStyle::SetValid(edTrelloCode, false);
        f_ShowInfo(lib_lng_Dlg_Text_InvalidValue, edTrelloCode);
        return;
    }
    if (!TrelloClient) {
        nav_.ConnectFailed();
        ShowTrelloStatus(lng_frmDlg_lblTrelloError);
        return;
    }
    nav_.ConnectBegun();
    f_ShowPage();
    ShowTrelloStatus(lng_frmDlg_lblTrelloCheck);
    // The code is handed over through the client's ConnectCode before Connect reads it.
    TrelloClient->ConnectCode = code;
    TrelloClient->Connect();
    // Closed while Trello was asked: a sign-in made stays, the sync timer scans the boards.
    if (!open_)
        return;
    // A connect that failed for lack of a consumer pair offers the consumer fields; any other
    // failure shows the error status.
    if (!TrelloClient->Connected()) {
        nav_.ConnectFailed();
        if (TrelloClient->SignInOutcome() == TrelloSignInOutcome::NoConsumer)
            f_ShowSignInProblem();
        else
            ShowTrelloStatus(lng_frmDlg_lblTrelloError);
        return;
    }
    // From here the code counts as spent: the code field stays disabled and Next skips the
    // connect.
    signedInCode_ = code;
    ShowTrelloStatus(lng_frmDlg_lblTrelloSync);
    // The scan runs later; the main window is expected to call f_TrelloDone when it ends, and this
    // flag makes that call count.
    waitingForScan_ = true;
    if (frmMain)
        frmMain->QueueTrelloBoardScan();
}

void TfrmWizard::f_TrelloDone() {
    // Ignores a scan the wizard did not ask for, and one that ends after the wizard closed.
    if (!waitingForScan_)
        return;
    waitingForScan_ = false;
    ShowTrelloStatus(lng_frmDlg_lblTrelloDone);
    edTrelloCode->setEnabled(false);
    f_FillBoards();
    nav_.BoardsScanned();
    f_ShowPage();
}

void TfrmWizard::f_FillBoards() {
    // Blocked so that setting each row's check state does not reach the itemChanged handler and
    // push unchanged states to the client.
    const QSignalBlocker quiet(lstBoxTrelloDop);
    lstBoxTrelloDop->clear();
    boardRows_.clear();
    if (!TrelloClient)
        return;
    // The predicate lets WizardBoardRows tell cards that already have a task by their Trello link;
    // with no TaskStore no card counts as having one.
    boardRows_ = WizardBoardRows(TrelloClient->BoardsList(), TrelloClient->UserID(), [](const QString& link) {
        return TaskStore && TaskStore->GetTaskByTrelloLink(link) != nullptr;
    });
    // One list row per board row in the same order, which the itemChanged handler relies on when
    // it indexes boardRows_ by the list row.
    for (const WizardBoardRow& row : boardRows_) {
        auto* item = new QListWidgetItem(FormatText(lng_frmWizard_TrelloBoardItem, {row.title, row.newTasks}),
                                         lstBoxTrelloDop);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(row.active ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(item->sizeHint().width(), 46));
    }
}

void TfrmWizard::f_CountTasks() {
    // Counts from boardRows_ as the user left their ticks.
    lblTaskCount->setText(QString::number(WizardNewTaskCount(boardRows_)));
}

// ---- the buttons ----

void TfrmWizard::btnNextClick() {
    // nav_.Next moves the navigation and names the work this click needs; the work may report back
    // to nav_ before the page is redrawn.
    switch (nav_.Next()) {
    case WizardWork::None:
        break;
    case WizardWork::TestFolder:
        f_TestFolder();
        break;
    case WizardWork::ConnectTrello:
        f_Connect();
        break;
    case WizardWork::CountTasks:
        f_CountTasks();
        break;
    case WizardWork::Finish:
        f_FinishClick();
        // Returns without redrawing: on success f_FinishClick hides the page, and on failure the
        // current page stays as it is.
        return;
    }
    f_ShowPage();
}

void TfrmWizard::btnPrevClick() {
    nav_.Prev();
    f_ShowPage();
}

// ---- the finish ----

void TfrmWizard::f_FinishClick() {
    // A failed finish leaves the wizard open on its page, with its message shown.
    if (!f_Finish())
        return;
    // Setting the program to work may have opened a page of its own (an emergency copy to
    // restore, a database that failed): that page stays, only the wizard's goes.
    if (frmForms && frmForms->VisiblePage()) {
        page_->hide();
    } else {
        if (frmForms)
            frmForms->HideAllDialogs();
        DialogKind = 0;
        if (frmMain) {
            frmMain->f_HideAllDialogs();
            frmMain->CloseDialog();
        }
        page_->hide();
    }
    // The watcher has usually handled the hide already; PageHidden's guard makes this call change
    // nothing then.
    PageHidden();
    // The boards just chosen: their cards' tasks are brought up to date.
    if (frmMain)
        frmMain->f_NTUpdateTrello();
}

// False leaves the message at the Next button; the caller stops the finish.
bool TfrmWizard::f_ClaimFolder(const QString& folder) {
    if (frmMain->ClaimDataFolder(folder))
        return true;
    f_ShowInfo(DataFolderInUseText(folder), btnNext);
    return false;
}

bool TfrmWizard::f_Finish() {
    const bool firstRun = nav_.Mode() == WizardMode::FirstRun;
    // Reuse requires both that nav_ marks the folder as an old place and that the user chose to
    // use the data found there.
    const bool reuse = nav_.OldPlace() && nav_.DataChoice() == WizardDataChoice::Reuse;
    if (firstRun) {
        if (!frmMain)
            return false;
        DataFolderCommit commit;
        commit.type = ChosenType();
        commit.folder = edPathLocation->text();
        // Old data are deleted only when the folder held data and the user chose to start afresh.
        commit.removeOldData = nav_.OldPlace() && nav_.DataChoice() == WizardDataChoice::StartAfresh;
        // Nothing in a folder another program works in is deleted or read.
        if (!f_ClaimFolder(commit.folder))
            return false;
        const DataFolderCommitResult committed = CommitDataFolder(frmMain->FolderRoots(), commit);
        if (!committed) {
            LogIt(u"Wizard: the data folder was not set: "_s + committed.error);
            using Failure = DataFolderCommitResult::Failure;
            // Each failure kind picks its message: the folder, the place file, and any other kind
            // means removing the old data failed.
            const QString& text = committed.failure == Failure::Folder      ? lng_frmWizard_ErrorPath
                                  : committed.failure == Failure::PlaceFile ? lng_frmWizard_ErrorSaveSettings
                                                                            : lng_frmWizard_ErrorRemoveOldDB;
            f_ShowInfo(text, btnNext);
            return false;
        }
        // A folder the commit has just made is claimed now that it is there.
        if (!f_ClaimFolder(commit.folder))
            return false;
        // The main window switches to the committed folder before the settings below are stored.
        frmMain->UseDataFolder(commit.folder, committed.placeFile);
    }

    // The new-tasks choice is stored even when Trello ends up unused.
    st_CreateNewTasks = swTrelloSync->isChecked();
    // Trello counts only when the switch is on and the client reports a connection; without that
    // the rule and the Trello settings stay untouched.
    const bool trello = swTrelloEn->isChecked() && TrelloClient && TrelloClient->Connected();
    if (trello) {
        // Reused data keep their rules as they are.
        if (!reuse && RulesEngine) {
            // Rule outcomes: ticked adds the rule unless one exists. Unticked in the Trello mode
            // removes it. Unticked on the first run adds nothing and removes nothing, since there
            // was no rule to keep.
            if (swTrelloArchived->isChecked())
                EnsureArchivedCardRule(*RulesEngine);
            else if (!firstRun)
                RemoveArchivedCardRule(*RulesEngine);
        }
    }

    if (firstRun) {
        st_Kanban = swUseKanbanStyle->isChecked();
        // The first run hands over to the main window with whether the data found were reused.
        frmMain->SetAppToWork(true, reuse);
    } else if (trello && Settings) {
        // The Trello mode marks the client connected and stores the main, rules and Trello
        // settings at once.
        TrelloClient->SetConnected();
        for (const TSaveSettings kind : {ssMain, ssRules, ssTrello})
            Settings->AddTask(kind);
        Settings->SaveIt();
    }
    // Every successful finish leaves a main-settings save queued, also after the immediate save in
    // the Trello mode.
    if (Settings)
        Settings->AddTask(ssMain);
    return true;
}
