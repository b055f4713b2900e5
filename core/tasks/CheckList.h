#pragma once

#include <QString>

#include <memory>
#include <vector>

// Titles of check lists and their items: shorter than 256 characters they stay whole, longer
// ones become their first 252 characters and "...".
QString CheckListTitle(const QString& title);

class TZB_CheckItem {
public:
    QString Title() const { return fTitle; }
    void SetTitle(const QString& title) { fTitle = CheckListTitle(title); }
    bool IsChecked = false;
    QString ID; // the Trello check item's identifier, or empty

private:
    QString fTitle;
};

class TZB_CheckList {
public:
    QString Title() const { return fTitle; }
    void SetTitle(const QString& title) { fTitle = CheckListTitle(title); }
    QString ID; // the Trello check list's identifier, or empty
    std::vector<std::unique_ptr<TZB_CheckItem>> Items;

private:
    QString fTitle;
};
