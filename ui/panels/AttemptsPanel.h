#pragma once

#include "ui/controls/ImageList.h"
#include "ui/logic/panels/AttemptMenu.h"
#include "ui/panels/SidePanel.h"

class AttemptListModel;
class AttemptsPanelHost;
class Glyph;
class QFrame;
class QListView;
class TZB_Attempt;

// The attempts panel ("pnlTaskAtt"): the timed runs of the shown task in five groups by how long
// ago they began, and the menu that adds, edits, ignores or moves them. The list ("lbTaskAtt")
// is one list view, so a task with many thousands of attempts builds and scrolls quickly; its
// rows are painted.
class AttemptsPanel final : public SidePanel {
    Q_OBJECT
public:
    // `images` are the blue 18-pixel images of the state glyphs and the menu buttons.
    AttemptsPanel(QWidget* parent, AttemptsPanelHost& host, const ImageList& images);

    void ApplyLanguage() override;
    // The state glyphs and the menu buttons take the new images too.
    void SetIcons(const ImageList& images) override;

    // Rebuilds the list for the shown task, selecting `select` when it is listed.
    void f_BuildAttemptsList(const TZB_Attempt* select);
    // Rebuilds the list keeping the selected attempt (the task's attempts or the day changed).
    void Refresh();
    // The attempt of the selected row while it still belongs to the shown task; null otherwise.
    TZB_Attempt* SelectedAttempt() const;

    // A press on the list at `pos` (viewport coordinates) with `button`.
    void lbTaskAttMouseDown(const QPoint& pos, Qt::MouseButton button);
    // A double click on the list: the attempt under the pointer opens in the editor.
    void f_AttemptDblClick(const QPoint& pos);
    // A button of the menu.
    void f_AttemptMenuClick(AttemptMenuEntry entry);

    QListView* List() const { return lbTaskAtt; }
    AttemptListModel* Model() const { return model_; }
    QFrame* Menu() const { return ppEditorTasksAtt; }
    Glyph* MenuButton(AttemptMenuEntry entry) const;

protected:
    void BuildBlocks() override;
    void ShowTask(TZB_Task* task) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void SelectRow(int row);
    void OpenMenuAt(const QPoint& pos, const TZB_Attempt* target);

    AttemptsPanelHost& host_;
    ImageList images_;
    AttemptListModel* model_ = nullptr;
    QListView* lbTaskAtt = nullptr;
    QFrame* ppEditorTasksAtt = nullptr;
    Glyph* menuButtons_[4] = {};
};
