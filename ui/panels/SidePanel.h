#pragma once

#include "ui/controls/ImageList.h"

#include <QList>
#include <QWidget>

class Glyph;
class QLabel;
class QVBoxLayout;
class TZB_Task;

// One row of a panel's block: its icon, its caption and the invisible link area in front of both.
struct SidePanelRow {
    Glyph* icon = nullptr;
    QLabel* caption = nullptr;
    QWidget* link = nullptr; // keeps the row's tag in its "Tag" property
};

// The base of the side panels of the window's right-hand column (task editor, attempts, settings,
// several tasks, check lists). A panel is a stack of blocks of one to three rows; each row has an
// icon, a caption and a link area whose click reports the row's tag to the window (linkClicked),
// which decides what the tag does. The window shows one panel at a time, for one current task.
class SidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowPitch = 46;  // from one row of a block to the next
    static constexpr int kBlockGap = 8;   // between blocks
    static constexpr int kNoLinkTag = -1; // a row that holds an edit: its link area reports nothing

    explicit SidePanel(QWidget* parent);

    // Makes the panel's blocks (BuildBlocks); later calls do nothing.
    void Build();
    // Writes the captions and hints in the current language; the window calls it after every
    // change of language, and once after Build.
    virtual void ApplyLanguage() = 0;
    // Shows the panel for `task` (null for a panel about no task), filled by ShowTask.
    void ShowFor(TZB_Task* task);
    // Hides the panel, which forgets its task.
    void HidePanel();
    TZB_Task* Task() const { return task_; }
    // The rows' icons (ilBlue18), which may be painted after the panel was built.
    virtual void SetIcons(const ImageList& images);

signals:
    // A row's link area was clicked.
    void linkClicked(int tag);

protected:
    // Makes the blocks with AddBlock and AddRow; runs once.
    virtual void BuildBlocks() = 0;
    // Fills the panel for the task it is about to show; nothing by default.
    virtual void ShowTask(TZB_Task* task);
    // A new block of `rows` rows (1 to 3) below the blocks made before, with its background.
    QWidget* AddBlock(int rows);
    // Row `row` (from 0) of `block`: icon `icon` of the row images, a caption the language routine
    // fills, and a link area reporting `tag` (kNoLinkTag: none).
    SidePanelRow AddRow(QWidget* block, int row, int icon, int tag);
    // Makes a block (and its background) `height` high, for blocks that are not whole rows.
    static void SetBlockHeight(QWidget* block, int height);

private:
    QVBoxLayout* blocks_ = nullptr;
    QList<Glyph*> icons_;
    ImageList images_;
    TZB_Task* task_ = nullptr;
    bool built_ = false;
};
