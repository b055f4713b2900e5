/*
 * Shows a plain-text message in a white, word-wrapped label, keeps the first button's caption for
 * DelayedConfirmCaption, and turns the pressed button into DialogResultText.
 */
#include "ui/pages/QuestionPage.h"

#include "ui/logic/pages/DialogState.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Gap on every side between the page's edge and the message.
constexpr int kTextMargin = 30;

} // namespace

QuestionPage::QuestionPage(QWidget* page) : page_(page) {
    page_->resize(PageSize());
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    txtDialog = new QLabel(page_);
    txtDialog->setObjectName(QStringLiteral("txtDialog"));
    // Messages carry file names and task titles: never read them as markup.
    txtDialog->setTextFormat(Qt::PlainText);
    txtDialog->setWordWrap(true);
    txtDialog->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    txtDialog->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(txtDialog);
}

// Only the text and caption change, so one page serves every message in turn.
void QuestionPage::Open(const QString& text, const QString& confirmCaption) {
    txtDialog->setText(text);
    confirmCaption_ = confirmCaption;
}

// Any other button, or none, empties DialogResultText, so no earlier answer is read again.
void QuestionPage::WriteResults(const QString& button) {
    if (button == QLatin1StringView("1"))
        DialogResultText = DialogYes;
    else if (button == QLatin1StringView("2"))
        DialogResultText = DialogNo;
    else
        DialogResultText.clear();
}
