#pragma once

#include "ui/forms/PageHostForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QLabel;

class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class RulesSeam;
class TZB_Category;

// The chooser's list: rows move by dragging an item onto another row; the page decides what a
// drop means, the list never moves a row by itself.
class CatCliList : public QListWidget {
    Q_OBJECT
public:
    explicit CatCliList(QWidget* parent);

signals:
    void Dropped(QListWidgetItem* dragged, QListWidgetItem* target);
    void MenuAsked(QListWidgetItem* row, const QPoint& globalPos);

protected:
    void dropEvent(QDropEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A left press on a folder row selects nothing: folders are not chosen.
    void mousePressEvent(QMouseEvent* event) override;
};

// The client and category chooser's form; its page `lyFullCatCliBlock` joins the main window's
// dialog layer when it first opens. As a chooser it picks one item; as an editor (dialog kinds
// 29 and 30) it only edits the tree. Every change reaches the task store at once.
class TfrmCatCli : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmCatCli(QWidget* parent = nullptr);
    ~TfrmCatCli() override;

    // Shows the tree with `nCurrent` chosen and `nIskl` left out; the editor mode follows
    // DialogKind.
    void ShowIt(bool IsClient, const QString& nCurrent, const QStringList& nIskl);
    void SetLanguageToForm();
    // The rules marked broken when an entry they use is deleted.
    void SetRules(RulesSeam* rules) { rules_ = rules; }
    // Ctrl+F and the menu's "Filter": shows or hides the search bar.
    void acSearchExecute();
    bool PageShown() const;

    void btnCatCliApplyClick();
    void btnCatCliCancelClick();
    void btnCatDelClick();
    void btnCatCancelClick();
    // The row menu for `row` (null: empty space), prepared as it opens.
    void PrepareMenu(QListWidgetItem* row);
    void lbNewFolderClick();
    void lbNewCatCliClick();
    void lbRenameClick();
    void lbToDeleteClick();
    void f_DragDrop(QListWidgetItem* dragged, QListWidgetItem* target);
    void f_EndEdit();

    // The page's parts, for the window and for tests; all but the page are null until the chooser
    // first opens.
    QWidget* PageWidget() const { return page_; }
    QListWidget* List() const { return lstBoxCatCliChoose; }
    QLineEdit* FilterField() const { return edFilter; }
    QLineEdit* InPlaceEdit() const { return fTextEdit; }
    QPushButton* ApplyButton() const { return btnCatCliApply; }
    QPushButton* CancelButton() const { return btnCatCliCancel; }
    QWidget* DeleteCallout() const { return ppInfo; }
    QLabel* DeleteCalloutText() const { return lblInfo; }
    QMenu* RowMenu() const { return ppMain; }
    static TZB_Category* EntryOf(const QListWidgetItem* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's controls, at the first opening.
    void BuildPageOnce();
    void BuildPage();
    // The page fills the dialog frame under its title bar, as the frame is now.
    void PlacePage();
    void f_BuildList(bool IsClient, const QString& nCurrent, const QStringList& nIskl);
    void f_Rebuild();
    void f_ClearFilter();
    QListWidgetItem* AddRow(int at, TZB_Category* entry, bool isFolder);
    void MakeRowWidget(QListWidgetItem* row);
    void f_StartEdit(QListWidgetItem* row, const QString& text);
    bool FinishEdit(); // Enter: false when the text is empty and the edit stays
    bool FilterKey(int key);
    void SelectFirstItemRow();
    void UpdateApplyEnabled();
    void ChooseRow(QListWidgetItem* row);
    // The row whose button is checked, or null.
    QListWidgetItem* TickedRow() const;
    bool EditorMode() const;
    void ForgetRow(const QListWidgetItem* row);

    QPointer<QWidget> page_; // owned by the host frame, which may delete it first
    QWidget* rctSearch = nullptr;
    QLineEdit* edFilter = nullptr;
    QToolButton* glCancel = nullptr;
    CatCliList* lstBoxCatCliChoose = nullptr;
    QPushButton* btnCatCliApply = nullptr;
    QPushButton* btnCatCliCancel = nullptr;
    QMenu* ppMain = nullptr;
    QAction* lbNewFolder = nullptr;
    QAction* lbNewCatCli = nullptr;
    QAction* lbRename = nullptr;
    QAction* lbToDelete = nullptr;
    QAction* lbSearch = nullptr;
    QFrame* ppInfo = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* btnCatDel = nullptr;
    QPushButton* btnCatCancel = nullptr;
    QButtonGroup* radios_ = nullptr;
    RulesSeam* rules_ = nullptr;
    bool pageBuilt_ = false;

    bool fIsClient = true;
    QStringList fNowIskl;
    TZB_Category* fCatCliPopupCategory = nullptr;
    QListWidgetItem* fCatCliPopupRow = nullptr;
    QPointer<QLineEdit> fTextEdit;
    QListWidgetItem* fEditRow = nullptr; // the row holding the in-place edit
    QListWidgetItem* fNewRow = nullptr;  // the row being created
    // The item whose button is checked; its row's widget is rebuilt by a drag, a rename and the
    // end of an edit, and the check must survive that.
    TZB_Category* fTicked = nullptr;
    bool fNowAddNew = false;
    bool fFilterLastEnter = false;
};

extern TfrmCatCli* frmCatCli;
