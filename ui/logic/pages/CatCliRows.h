#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZB_Category;
class TZB_Main;

// One row of the client and category chooser: a folder or one of its items.
struct CatCliRow {
    TZB_Category* entry = nullptr;
    bool isFolder = false;
};

// What the chooser shows: one tree, without the excluded identifiers, and with a filter (empty
// for none) only the items whose title holds it in any case and the folders that keep an item.
struct CatCliRowRequest {
    bool isClient = true;
    QStringList excluded;
    QString filter;
};

std::vector<CatCliRow> BuildCatCliRows(const std::vector<std::unique_ptr<TZB_Category>>& folders,
                                       const CatCliRowRequest& request);

// The folder a new item goes into: the folder of the row right above the new one (the row
// itself when it is a folder); the blank folder of the tree when there is no such row or it
// names no folder.
QString NewItemParentUid(const TZB_Category* rowAbove, const TZB_Main& store, bool isClient);

// The folder an item dropped on `target` moves into: the target folder, or the target item's
// folder (the blank folder when the item has none in the store).
TZB_Category* DropTargetFolder(const TZB_Category* target, const TZB_Main& store, bool isClient);

// The blank folder and item keep their fixed short identifiers: they are never renamed,
// removed or moved.
bool CanRenameOrRemove(const TZB_Category* entry);
bool CanDrag(const TZB_Category* entry);
