#pragma once

#include "ui/logic/pages/MassReplaceChoice.h"
#include "ui/pages/DialogPage.h"

#include <QString>

#include <functional>

class Glyph;
class QLabel;
class QLineEdit;
class TfrmForms;

// The mass-replace page ("lyTwoEditBox"): replaces one client (kind 25) or category (kind 26) by
// another in all tasks. Each side is chosen in the client or category chooser, which replaces the
// page while open; the dispatcher then reopens the page in restoring mode.
class TwoEditPage final : public DialogPage {
public:
    // Opens the chooser for one side (the chooser hides this page and reopens it at its close).
    using ChooserOpener = std::function<void(const MassReplaceChoice::ChooserRequest&)>;

    TwoEditPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 188}; }
    // Both sides chosen and different, then the replacement runs here.
    bool ConfirmChecks() override;
    void SetImages(const ImageList& ilBlue18) override;

    // A first opening clears both sides; a restoring one shows what the chooser left.
    void Open(const QString& text, const QString& text2, const QString& noneText, int imageIndex,
              bool restore);
    // The chooser glyph of one side: nothing until a chooser opener is set.
    void ChooseSide(MassReplaceChoice::Side side);
    void SetChooserOpener(ChooserOpener opener);

    MassReplaceChoice& Choice() { return choice_; }

    QLabel* lblTwoEditBox1 = nullptr;
    QLineEdit* edTwoEdit1 = nullptr;
    Glyph* glyTwoEdit1 = nullptr;
    Glyph* glyTwoEditSel1 = nullptr;
    QLabel* lblTwoEditBox2 = nullptr;
    QLineEdit* edTwoEdit2 = nullptr;
    Glyph* glyTwoEdit2 = nullptr;
    Glyph* glyTwoEditSel2 = nullptr;

private:
    // The chosen item's full name, or the none text.
    QString ShownName(const QString& uid) const;
    void UpdateApplyButton();

    TfrmForms& form_;
    QWidget* page_;
    MassReplaceChoice choice_;
    QString noneText_;
    ChooserOpener chooserOpener_;
};
