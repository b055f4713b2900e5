/*
 * Checks that the card painter outlines the card that has keyboard focus and leaves the rest of
 * the card unchanged. The fixture puts one task in one group, wraps that group in a column model
 * and attaches the model to the delegate. Paint draws the first card onto a dark image with a
 * chosen style state. Two images that differ only in the focus bit can then be compared pixel by
 * pixel at the face's top edge and at its centre.
 */
#include "ui/board/BoardCardDelegate.h"

#include "ui/board/BoardColumnModel.h"

#include "tests/ui/logic/list/TaskListFixture.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

using namespace Qt::StringLiterals;

namespace {

class BoardCardDelegateTest : public TaskListFixture {
protected:
    void SetUp() override {
        TZB_Group& group = AddGroup(u"GRPA"_s);
        model_ = std::make_unique<BoardColumnModel>(&group);
        model_->SetCards({&AddTask(u"TA01"_s, u"GRPA"_s)});
        delegate_.AttachModel(model_.get());
    }

    QImage Paint(QStyle::State state, int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        // The known background colour fills every pixel the delegate leaves alone, so the two
        // images differ only where focus changes what is drawn.
        image.fill(QColor(0x1E, 0x22, 0x28));
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, height);
        option.state = state;
        delegate_.paint(&painter, option, model_->index(0, 0));
        return image;
    }

    std::unique_ptr<BoardColumnModel> model_;
    BoardCardDelegate delegate_;
};

// The card the keyboard is on gets a light outline along its face's edge, selected or not; the
// rest of the card stays as it was.
TEST_F(BoardCardDelegateTest, FocusedCardIsOutlined) {
    QStyleOptionViewItem hintOption;
    hintOption.rect = QRect(0, 0, 300, 10);
    // The card is painted at the height the delegate asks for at a width of 300, so the face from
    // CardRect matches what a real column would show.
    const int height = delegate_.sizeHint(hintOption, model_->index(0, 0)).height();
    // A card taller than 40 pixels keeps the point two pixels inside the top edge well away from
    // the centre point, so the two checks look at different parts of the card.
    ASSERT_GT(height, 40);
    for (const QStyle::State selection :
         {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_Selected)}) {
        SCOPED_TRACE(selection == QStyle::State_None ? "plain" : "selected");
        const QImage plain = Paint(selection, 300, height);
        const QImage focused = Paint(selection | QStyle::State_HasFocus, 300, height);
        const QRect face = BoardCardDelegate::CardRect(QRect(0, 0, 300, height));
        const QPoint edge(face.center().x(), face.top() + 2);
        // The outline must raise the edge's lightness by more than 20, both on a plain card and on
        // a selected one.
        EXPECT_GT(focused.pixelColor(edge).lightness(), plain.pixelColor(edge).lightness() + 20);
        const QPoint inside(face.center().x(), face.center().y());
        // The centre must match exactly, so focus adds only the outline and never tints the face.
        EXPECT_EQ(focused.pixelColor(inside), plain.pixelColor(inside));
    }
}

} // namespace
