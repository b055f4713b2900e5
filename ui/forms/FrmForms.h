#pragma once

#include "lang/DateTime.h"
#include "ui/controls/ImageList.h"
#include "ui/forms/PageHostForm.h"
#include "ui/logic/pages/DialogButtonDelay.h"
#include "ui/logic/pages/MassReplaceChoice.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/pages/DialogPage.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DialogFrameCallout;
class ExtRestorePage;
class LanguagePage;
class RestorePage;
class DialogFrameKeys;
class Glyph;
class QComboBox;
class TZB_Attempt;
class TZB_Task;
class AttemptPage;
class ColorLabelNamesPage;
class GroupPage;
class TZB_Group;
class IdlePage;
class LimitsPage;
class QLabel;
class QPushButton;
class QuestionPage;
class TextPage;
class ComboPage;
class TwoComboPage;
class TwoEditPage;
class ColorLabelPage;
class ReportPage;
class SummaryPage;

// The form of the dialog pages (reports, summary, text, restore, language, choices, labels,
// groups, limits, attempts, idle and message pages); each page joins the main window's dialog
// layer when it first opens. A page's controls are built the first time its getter is called
// (every opener goes through it), so a page never opened costs nothing; the frame (title and
// button bars) is built with the form.
//
// Where the methods live:
//   FrmForms.cpp           the frame: title bar, button bar, callout, button delay, keys, close
//   FrmFormsQuestions.cpp  question, message, text, one-combo, two-combo and two-edit pages
//   FrmFormsAttempt.cpp    attempt editor, idle countdown and limit pages
//   FrmFormsLabels.cpp     the colour-label and label-names pages
//   FrmFormsGroups.cpp     the group page
//   FrmFormsRestore.cpp    language, restore and emergency-restore pages
class TfrmForms : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmForms(QWidget* parent = nullptr);
    ~TfrmForms() override;

    // The pages' texts after a language change.
    void f_SetLang();

    // --- the frame ---
    // Prepares the host for a new page: hides every page of this form and the other forms' pages,
    // stops the idle countdown and the button delay.
    void HideAllDialogs();
    void dlg_SetTitle(const QString& nTitle, int nImgIndex);
    // The bottom buttons' captions, left to right; an empty caption hides that button.
    void SetButtons(const QString& one, const QString& two = {}, const QString& thr = {});
    // Shows `page` under the title bar with the button bar below, sizes the host around it and
    // focuses `focus` (the page's first field or default button).
    // `buttonBar` false: the page has buttons of its own, and the frame ends under it.
    void ShowPage(DialogPage* page, QWidget* focus, bool buttonBar = true);
    // The page now showing, or nullptr.
    DialogPage* VisiblePage() const;
    // Takes a page into the frame's keeping, with the page images and the texts of now; its page
    // widget must be one of this form's pages.
    void RegisterPage(std::unique_ptr<DialogPage> page);
    // Closes the visible page: its results into the slots, then the host's dispatcher.
    void dlg_Close(QObject* sender = nullptr);
    // The shared handler of the three bottom buttons.
    void btnOneClick(QObject* sender);
    // Holds back the first button of the open page for five seconds.
    void dlg_SetButtonTimer();
    // The callout with `text`, pointing at `control`.
    void f_ShowInfo(const QString& text, QWidget* control);
    // A refused value: the control gets its "_bad" style and the focus, and the callout shows
    // `text` (the invalid-value text when empty).
    void RefuseValue(QWidget* control, const QString& text = {});
    // Normal (true) or "_bad" (false) validation style of an edit or combo box.
    static void SetValidStyle(QWidget* control, bool valid);
    // The key handler of a page's field: Esc closes the page as cancelled, Enter moves the focus
    // to the page's NextInChain.
    void WatchKeys(QWidget* field);
    // Empties a combo box (nothing when null).
    static void f_ClearCombo(QComboBox* combo);
    // The bottom button that closed the page: "1", "2", "3", or empty.
    const QString& ButtonClicked() const { return fButtonClicked; }
    QPushButton* btnOne() const { return btnOne_; }
    QPushButton* btnTwo() const { return btnTwo_; }
    QPushButton* btnThr() const { return btnThr_; }
    // One second of the button delay (the timer's handler).
    void tmrButtonTimer();
    // The key handler behind WatchKeys (`key` a Qt::Key); true when it used the key.
    bool edSetTextKeyDown(QWidget* field, int key);
    // The close glyph's click: closes the page as cancelled. The dimmed background's click runs
    // it too, while the glyph is enabled.
    void glyCloseDialogClick(QObject* sender = nullptr);
    // The images of the title glyph and of the pages' glyphs and choice rows (the main window's
    // ilBlue18); a page built later gets them as it is built.
    void SetPageImages(const ImageList& ilBlue18);
    QWidget* lyTopView() const { return lyTopView_; }
    QWidget* lyBottomButtons() const { return lyBottomButtons_; }
    QLabel* lblTitle() const { return lblTitle_; }
    Glyph* glyTitle() const { return glyTitle_; }
    Glyph* glyCloseDialog() const { return glyCloseDialog_; }
    const DialogFrameCallout& Callout() const { return *callout_; }

    // --- question, message, text and choice pages ---
    // A message with OK only; its close triggers nothing.
    void dlg_Ok(const QString& nTitle, const QString& nText);
    // A question with Yes and No; the answer lands in DialogResultText.
    void dlg_YesNo(const QString& nTitle, const QString& nText, bool nDefaultYes);
    // One line of text, refused when empty or in DialogExcludeList.
    void dlg_SetText(const QString& nTitle, const QString& nText, const QString& nValue, int nMaxLength);
    // One choice from ChoiceBox(), filled by the caller.
    void dlg_SetComboBox(const QString& nTitle, const QString& nText);
    // A Trello board (BoardBox(), filled by the caller), then one of its lists or labels.
    void dlg_SetTwoComboBox(const QString& nTitle, const QString& nText, const QString& nText2);
    // The second box follows the board chosen in the first.
    void cbTwoCombo1Change(QObject* Sender = nullptr);
    // Replaces one client or category by another in all tasks (kinds 25 and 26).
    void dlg_SetTwoEditBox(const QString& nTitle, const QString& nText, const QString& nText2,
                           const QString& nNoneText, int nImgIndex, bool bRestore);
    // The pages; each getter builds its page on its first call.
    QuestionPage* questionPage();
    TextPage* textPage();
    ComboPage* comboPage();
    TwoComboPage* twoComboPage();
    // Also holds the mass-replace choice (fMassClient1 ...) and the chooser opener.
    TwoEditPage* twoEditPage();
    // How the mass-replace page opens the chooser (the main window's); nothing until set.
    void SetMassReplaceChooserOpener(std::function<void(const MassReplaceChoice::ChooserRequest&)> opener);
    // The choice boxes a caller fills before opening their page (the page built if need be).
    QComboBox* ChoiceBox();
    QComboBox* BoardBox();
    QComboBox* BoardItemBox();

    // --- attempt editor, idle countdown and limit pages ---
    // The attempt editor for `nCurrAtt` of `nCurrTask` (a new attempt when null); nothing without
    // a task. Closes with DialogKind 27.
    void dlg_AttNew(TZB_Attempt* nCurrAtt, TZB_Task* nCurrTask);
    // The idle countdown: unless cancelled, the running task stops after a minute.
    void dlg_Inactive();
    // The plan and limit page: `nDTPlan` zero for no plan, `nLimit` minutes (0 for none);
    // `IsMass` for the selected tasks (DialogKind 45, else 22); with `only`, the page shows and
    // changes that field alone.
    void dlg_SetLimit(DateTime nDTPlan, int nLimit, bool IsMass,
                      std::optional<SeveralTasksField> only = std::nullopt);
    // The three pages themselves (tests drive them).
    AttemptPage* AttemptEditor();
    IdlePage* IdleCountdownPage();
    LimitsPage* LimitPage();

    // --- colour-label page (FrmFormsLabels.cpp) ---
    // Sets or clears the ten base labels on one task (`bIsOne`) or on the selected tasks; `nValue`
    // their present labels ('1' where a task carries one). Closes with DialogKind 38.
    void dlg_SetColorLabels(bool bIsOne, const QString& nValue);
    ColorLabelPage* LabelPage();
    // Names the ten base colour labels; the page stores the names itself (DialogKind 0).
    void dlg_SetColorLabelsName();
    ColorLabelNamesPage* LabelNamesPage();

    // --- group page (FrmFormsGroups.cpp) ---
    // Edits `Sender`, or makes a new group when it is null (of the selected tasks when
    // `GroupSelected`). Closes with DialogKind 39.
    void dlg_GroupEdit(TZB_Group* Sender, bool GroupSelected);
    GroupPage* GroupEditPage();

    // --- language, restore and emergency-restore pages ---
    // Offers the emergency copy written at `stamp` (yyyymmddhhnnss).
    void dlg_ExtRestore(const QString& stamp);
    // The language page; a change of row applies at once.
    void dlg_Lang();
    // The restore page over the settings store's backup folder; the caller sets DialogKind 31
    // and holds the button back.
    void dlg_Restore();
    LanguagePage* languagePage();
    RestorePage* restorePage();
    ExtRestorePage* extRestorePage();

    // --- report chooser and summary pages (FrmFormsReports.cpp) ---
    void dlg_Report();
    void f_UpdateReportData();
    void dlg_Svod();
    ReportPage* ReportChooserPage();
    SummaryPage* SvodPage();
    // The report page again after the client or category chooser: its title and picture, its
    // size and the row the user was on.
    void dlg_ReportAgain();
    // A page of another form (the wizard) under this form's title bar, without the button bar.
    void ShowHostedPage(QWidget* page, QSize size);
    // The same for a page that follows the window (the charts), keeping `margins` from its edges.
    void ShowHostedPageByMargins(QWidget* page, QSize margins);
    // A page that fills the dialog frame: the title bar across the top, the page under it.
    void PlaceUnderTitle(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    // Sizes the frame by `margins` and keeps `page` filling it under the title bar as the window
    // changes size.
    void FollowWindow(QWidget* page, QSize margins);
    QPointer<QWidget> marginPage_; // the page that follows the window, while it shows
    // The page widget of this form named `name`, wherever it is hosted now.
    QWidget* PageLayout(const QString& name) const;
    // The one way a getter builds its page: made into its page widget, then registered.
    template <typename Page, typename... Args> Page* Build(const QString& layout, Args&&... args) {
        auto page = std::make_unique<Page>(std::forward<Args>(args)..., PageLayout(layout));
        Page* built = page.get();
        RegisterPage(std::move(page));
        return built;
    }
    // A getter's page: built into `held` at the first call.
    template <typename Page, typename... Args>
    Page* BuiltOnce(Page*& held, const QString& layout, Args&&... args) {
        if (!held)
            held = Build<Page>(layout, std::forward<Args>(args)...);
        return held;
    }

    // --- the frame ---
    std::vector<std::unique_ptr<DialogPage>> pages_;
    DialogPage* visiblePage_ = nullptr;
    QString fButtonClicked;
    QPushButton* btnOne_ = nullptr;
    QPushButton* btnTwo_ = nullptr;
    QPushButton* btnThr_ = nullptr;
    QTimer tmrButton;
    DialogButtonDelay buttonDelay_;
    // btnOne's caption once the delay ends.
    QString delayCaption_;
    QWidget* lyTopView_ = nullptr;
    QWidget* lyBottomButtons_ = nullptr;
    Glyph* glyTitle_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    Glyph* glyCloseDialog_ = nullptr;
    // Every page layout of this form; the main window takes them over, the frame keeps them.
    std::vector<QWidget*> pageLayouts_;
    DialogFrameCallout* callout_ = nullptr;
    DialogFrameKeys* keys_ = nullptr;
    ImageList images_;
    void StopButtonDelay();

    // --- question, message, text and choice pages ---
    QuestionPage* questionPage_ = nullptr;
    TextPage* textPage_ = nullptr;
    ComboPage* comboPage_ = nullptr;
    TwoComboPage* twoComboPage_ = nullptr;
    TwoEditPage* twoEditPage_ = nullptr;
    std::function<void(const MassReplaceChoice::ChooserRequest&)> massReplaceChooser_;

    // --- attempt editor, idle countdown and limit pages ---
    AttemptPage* attemptPage_ = nullptr;
    IdlePage* idlePage_ = nullptr;
    LimitsPage* limitsPage_ = nullptr;

    // --- colour-label page (FrmFormsLabels.cpp) ---
    class ColorLabelPage* colorLabelPage_ = nullptr;
    ColorLabelNamesPage* colorLabelNamesPage_ = nullptr;

    // --- group page (FrmFormsGroups.cpp) ---
    GroupPage* groupPage_ = nullptr;

    // --- language, restore and emergency-restore pages ---
    LanguagePage* languagePage_ = nullptr;
    RestorePage* restorePage_ = nullptr;
    ExtRestorePage* extRestorePage_ = nullptr;

    // --- report chooser and summary pages ---
    class ReportPage* reportPage_ = nullptr;
    class SummaryPage* summaryPage_ = nullptr;
};

extern TfrmForms* frmForms;
