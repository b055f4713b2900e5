#pragma once

#include <QHash>
#include <QIcon>

// Images addressed by index, as the glyphs and links draw them. An index without an image gives
// a null icon, which draws nothing.
class ImageList {
public:
    void Set(int index, const QIcon& icon) { icons_.insert(index, icon); }
    QIcon Icon(int index) const { return icons_.value(index); }
    bool IsEmpty() const { return icons_.isEmpty(); }

private:
    QHash<int, QIcon> icons_;
};
