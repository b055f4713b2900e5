#pragma once

#include "ui/logic/rules/RulesEditorHost.h"

class TfrmMain;

// The rules editor's requests as the main window carries them out: the chooser and the dialog
// pages (their results come back through the dialog dispatcher), the question before a rule is
// removed, and saving the rules.
class RulesEditorWindowHost final : public RulesEditorHost {
public:
    explicit RulesEditorWindowHost(TfrmMain& window) : window_(window) {}

    bool TrelloSignedIn() const override;
    void RulesChanged() override;
    void OpenChooser(bool isClient, const QString& current, const QStringList& excluded) override;
    void OpenGroupPage(const QList<TZB_Group*>& groups) override;
    void OpenTextPage(const QString& current, const QStringList& refused) override;
    void OpenBoardPage(const QString& current, const QStringList& excluded) override;
    void OpenBoardItemPage(const QString& current, const QStringList& excluded) override;
    void AskRemoveRule(const QString& caption) override;
    void TellRulesFull(qsizetype most) override;

private:
    TfrmMain& window_;
};
