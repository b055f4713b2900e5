#pragma once

#include "ui/controls/ImageList.h"
#include "ui/logic/panels/SidePanelRouting.h"

#include <QFontMetrics>
#include <QWidget>

#include <array>
#include <optional>

class Glyph;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SidePanel;
class TZB_Task;

// The window's right-hand column and the separator beside it: the top title, the two tabs of the
// task editor, the stack of side panels in a scroll box, the check-list tab and the three bottom
// bars (the editor's status bar, the hide bar, the Trello bar). It shows what the routing
// decides (Open, CloseAll); the panels themselves come from outside (SetPanel), with placeholders
// until then.
class SidePanelFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 326;
    static constexpr int kTitleTrimLength = 80; // longer titles are cut at a word
    static constexpr int kHideBarLinkTag = 8;
    static constexpr int kTrelloBarLinkTag = 11;

    explicit SidePanelFrame(QWidget* parent);

    // Puts `panel` in the place of `kind` (the two Trello panels share one place), replacing and
    // freeing what was there; the frame takes it. It is built, given the icons and the language,
    // and its link clicks come out of linkClicked.
    void SetPanel(TShowPanel kind, SidePanel* panel);
    SidePanel* Panel(TShowPanel kind) const;
    // The task editor's status bar, in the bottom bar shown with the editor.
    void SetEditorStatusBar(QWidget* bar);
    // The "Checklists" tab of the task editor.
    void SetCheckListTab(QWidget* tab);
    QWidget* EditorStatusBar() const { return editorStatusBar_; }
    QWidget* CheckListTab() const { return checkListTab_; }

    void SetIcons(const ImageList& images);
    void ApplyLanguage();

    // Shows `kind` with its chrome, filled for `task`, in the opened column.
    void Open(TShowPanel kind, TZB_Task* task);
    // Hides every panel and the hide bar; the column stays when `keepColumn`.
    void CloseAll(bool keepColumn);
    TShowPanel Shown() const { return shown_; }

    // The editor's tabs: "Task data" or "Checklists". The choice outlives the task.
    void SelectTab(QWidget* tab);
    bool CheckListsSelected() const { return checkListsSelected_; }
    QWidget* DataTab() const { return rctTasksData; }
    QWidget* CheckListsTab() const { return rctTasksCheckList; }

    QWidget* Column() const { return pnlAllRight; }
    // Where a popup of link `tag` opens: under the left end of the row that shows that link, in
    // screen coordinates; none while no such row shows.
    std::optional<QPoint> UnderLink(int tag) const;
    // The fields of the panel shown that Tab stops at, in their order; none while no panel shows.
    QList<QWidget*> TabStops() const;
    QLabel* TopTitle() const { return lblTopTitle; }

    // The title as the top title shows it: untrimmed up to kTitleTrimLength characters, beyond
    // that cut after the last whole word that fits `width`, with an ellipsis.
    static QString TopTitleText(const QString& title, const QFontMetrics& metrics, int width);

signals:
    // The hide bar (its link area, caption or glyph) asks to close the panel.
    void hideRequested();
    // A numbered link area of a panel or of the Trello bar.
    void linkClicked(int tag);
    // A click on one of the editor's tabs.
    void tabClicked(QWidget* tab);

private:
    QWidget* BuildBottomBar(const QString& name, const QString& captionName, QLabel** caption, int tag);
    QWidget* BuildTabs();
    // The glyph at the right of a bottom bar that closes the panel.
    Glyph* BuildHideGlyph(QWidget* bar, const QString& name);
    // The bars' captions and the top title of the panel shown, in the current language.
    void WriteBarTexts();
    void HideChrome();
    void ShowTopTitle(const QString& title);
    // Shows the editor or the check-list tab as the tab choice says.
    void ShowChosenTab();
    static int SlotOf(TShowPanel kind);

    QWidget* pnlSeporator3 = nullptr;
    QWidget* rctSeporator4 = nullptr;
    QWidget* pnlAllRight = nullptr;
    QWidget* lyTopTitle = nullptr;
    QLabel* lblTopTitle = nullptr;
    QWidget* lyTasksTopViewPanel = nullptr;
    QWidget* rctTasksData = nullptr;
    QWidget* rctTasksCheckList = nullptr;
    QScrollArea* scrlBox = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QWidget* lyCheckBox = nullptr;
    QWidget* lyEditTask = nullptr;
    QWidget* lySettHide = nullptr;
    QLabel* f_pnl_LabelSettHide = nullptr;
    Glyph* editHide = nullptr;
    QWidget* lyTrelloDop = nullptr;
    QLabel* f_pnl_TrelloDopStatus = nullptr;
    Glyph* trelloHide_ = nullptr;

    std::array<SidePanel*, 6> panels_{};
    QWidget* editorStatusBar_ = nullptr;
    QWidget* checkListTab_ = nullptr;
    ImageList images_;
    TShowPanel shown_ = spNone;
    bool checkListsSelected_ = false;
};
