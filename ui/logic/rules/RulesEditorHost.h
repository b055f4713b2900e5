#pragma once

#include <QString>
#include <QStringList>

class TZB_Group;

// What the rules editor asks of the window: the pages that choose a value (their results come
// back through the dialog dispatcher), the question before a rule goes, and saving.
class RulesEditorHost {
public:
    virtual ~RulesEditorHost() = default;

    virtual bool TrelloSignedIn() const = 0;
    // The rules changed: they are queued for saving and the page shows them as they are.
    virtual void RulesChanged() = 0;

    // DialogKind and DialogEditExisting are set when these are called.
    // The client (isClient) or category chooser, `current` preselected, `excluded` left out.
    virtual void OpenChooser(bool isClient, const QString& current, const QStringList& excluded) = 0;
    // The group page listing `groups`, the first one chosen.
    virtual void OpenGroupPage(const QList<TZB_Group*>& groups) = 0;
    // The text page showing `current`, refusing the upper-cased `refused`.
    virtual void OpenTextPage(const QString& current, const QStringList& refused) = 0;
    // The board page: the boards chosen for synchronisation less `excluded`, `current` chosen.
    virtual void OpenBoardPage(const QString& current, const QStringList& excluded) = 0;
    // The board-then-list (or label, by DialogKind) page; `excluded` lists or labels left out of
    // the second box, `current` chosen with its board.
    virtual void OpenBoardItemPage(const QString& current, const QStringList& excluded) = 0;
    // Asks whether the rule with this caption goes (DialogKind 34).
    virtual void AskRemoveRule(const QString& caption) = 0;
    // Says that no rule can be added: there are `most` rules already.
    virtual void TellRulesFull(qsizetype most) = 0;
};
