#pragma once

#include <QString>

#include <memory>
#include <vector>

// One folder or item of the client tree or of the category tree. A folder owns its items;
// the task store owns the folders. Tasks refer to items by identifier only.
class TZB_Category {
public:
    TZB_Category() = default;
    TZB_Category(const TZB_Category&) = delete;
    TZB_Category& operator=(const TZB_Category&) = delete;

    // A folder exactly when the third letter of nUID is "F"; never a system entry.
    static std::unique_ptr<TZB_Category> CreateFull(const QString& nUID, const QString& nTitle,
                                                    const QString& nParentUID);

    QString fTitle;
    QString fUID;
    bool fIsFolder = false;
    std::vector<std::unique_ptr<TZB_Category>> fSubItems; // a folder's items
    bool fIsSystem = false;                               // the two blank folders
    QString fParentUID;                                   // an item's folder; empty for a folder

    // The client tree: an identifier longer than 3 characters whose second letter is "L".
    bool IsClient() const;
    // Renames without cutting the title.
    void UpdateIt(const QString& nTitle);
    // "Folder > Item", or the title alone for a folder or an item in a blank folder. An item of
    // the task store whose folder is gone is moved into the blank folder of its tree first.
    QString GetFullName();
};

// Whether an identifier names a folder (third letter "F").
bool IsFolderUID(const QString& uid);
