#pragma once

#include "ui/PageHostForm.h"
#include "ui/pages/DialogPage.h"

#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// The form of the dialog pages (reports, summary, text, restore, language, choices, labels,
// groups, limits, attempts, idle and message pages); its pages join the main window's dialog
// layer at the first show.
//
// Where the methods live:
//   ui/FrmForms.cpp           the frame: title bar, button bar, callout, button delay, keys, close
//   ui/FrmFormsQuestions.cpp  question, message, text, one-combo, two-combo and two-edit pages
//   ui/FrmFormsAttempt.cpp    attempt editor, idle countdown and limit pages
//   ui/FrmFormsRestore.cpp    language, restore and emergency-restore pages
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
    void ShowPage(DialogPage* page, QWidget* focus);
    // The page now showing, or nullptr.
    DialogPage* VisiblePage() const;
    // Takes a page into the frame's keeping; its page widget must be one of this form's pages.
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

    // --- question, message, text and choice pages ---

    // --- attempt editor, idle countdown and limit pages ---
    // The idle countdown: unless cancelled, the running task stops after a minute.
    void dlg_Inactive();

    // --- language, restore and emergency-restore pages ---
    // Offers the emergency copy written at `stamp` (yyyymmddhhnnss).
    void dlg_ExtRestore(const QString& stamp);

private:
    // Each group of pages builds its controls into its page widgets at creation.
    void BuildFrame();
    void BuildQuestionPages();
    void BuildAttemptPages();
    void BuildRestorePages();

    // --- the frame ---
    std::vector<std::unique_ptr<DialogPage>> pages_;
    DialogPage* visiblePage_ = nullptr;
    QString fButtonClicked;
    QPushButton* btnOne_ = nullptr;
    QPushButton* btnTwo_ = nullptr;
    QPushButton* btnThr_ = nullptr;
    QTimer tmrButton;
    int buttonDelay_ = 0;

    // --- question, message, text and choice pages ---

    // --- attempt editor, idle countdown and limit pages ---

    // --- language, restore and emergency-restore pages ---
};

extern TfrmForms* frmForms;
