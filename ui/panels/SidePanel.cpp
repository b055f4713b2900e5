/*
 * Stacks fixed-height blocks of up to three rows in a vertical layout, above a trailing stretch
 * that keeps them at the top. Each row is an icon, a caption and a clickable link area, placed by
 * fixed rectangles shifted down by the row pitch. Build runs the subclass's BuildBlocks only once.
 * Icons are remembered so SetIcons can give every one of them new images.
 */
#include "ui/panels/SidePanel.h"

#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"
#include "ui/panels/PanelLinkArea.h"
#include "ui/panels/PanelPlate.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The places in a block; a row's own places move down by the row pitch.
constexpr int kOneRowHeight = 47;
// Height 0 here; AddBlock adds the block's height.
constexpr QRect kBackground(8, 0, 310, 0); // as high as the block
constexpr QRect kIcon(22, 16, 18, 18);
constexpr QRect kCaption(52, 1, 300 - 52, 45);
constexpr QRect kLinkArea(9, 1, 308, 45);
constexpr int kMaxRows = 3;

} // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
    blocks_ = new QVBoxLayout(this);
    blocks_->setContentsMargins(0, 0, 0, 0);
    blocks_->setSpacing(kBlockGap);
    // The stretch must stay the last item, since AddBlock inserts each block just before it.
    blocks_->addStretch();
}

void SidePanel::Build() {
    // A repeated Build would add every block a second time.
    if (built_)
        return;
    built_ = true;
    BuildBlocks();
}

void SidePanel::ShowFor(TZB_Task* task) {
    task_ = task;
    ShowTask(task);
    show();
}

void SidePanel::HidePanel() {
    task_ = nullptr;
    hide();
}

void SidePanel::ShowTask(TZB_Task*) {}

void SidePanel::SetIcons(const ImageList& images) {
    images_ = images;
    for (Glyph* icon : icons_)
        icon->SetImages(images_);
}

QWidget* SidePanel::AddBlock(int rows) {
    // Out-of-range counts are clamped; for example, 5 becomes 3, giving a height of 47 + 2 *
    // kRowPitch.
    rows = std::clamp(rows, 1, kMaxRows);
    auto* block = new QWidget(this);
    block->setFixedHeight(kOneRowHeight + (rows - 1) * kRowPitch);
    auto* background = new PanelPlate(block);
    background->setGeometry(kBackground.adjusted(0, 0, 0, block->height()));
    // Above the stretch that keeps the blocks at the top.
    blocks_->insertWidget(blocks_->count() - 1, block);
    return block;
}

void SidePanel::SetBlockHeight(QWidget* block, int height) {
    block->setFixedHeight(height);
    // Only PanelPlate children are resized, to the new height; rows and other children keep their
    // geometry.
    for (QObject* child : block->children())
        if (auto* background = dynamic_cast<PanelPlate*>(child))
            background->resize(background->width(), height);
}

SidePanelRow SidePanel::AddRow(QWidget* block, int row, int icon, int tag) {
    // Row 2 is placed 2 * kRowPitch below row 0.
    const int down = row * kRowPitch;
    SidePanelRow made;
    made.icon = new Glyph(block);
    made.icon->setGeometry(kIcon.translated(0, down));
    made.icon->SetImages(images_);
    made.icon->SetImageIndex(icon);
    icons_.append(made.icon);

    made.caption = new QLabel(block);
    made.caption->setGeometry(kCaption.translated(0, down));
    made.caption->setTextFormat(Qt::PlainText);
    // A caption too long for one line (some are, in Russian) takes a second one, never cut.
    made.caption->setWordWrap(true);

    made.link = new PanelLinkArea(block);
    made.link->setGeometry(kLinkArea.translated(0, down));
    made.link->setProperty("Tag", tag);
    made.link->raise();
    // A kNoLinkTag row still gets its link area but emits no linkClicked.
    if (tag != kNoLinkTag)
        OnLeftClick(made.link, [this, tag] { emit linkClicked(tag); });
    return made;
}
