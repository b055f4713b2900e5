#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// A stored column that did not read whole (a damaged stream or text), kept as stored while what
// the task recovered from it is unchanged: a save then writes the stored bytes back as they are,
// so a change elsewhere never turns what is left of the column into defaults. Once the task's
// values differ from the recovered ones the column is written anew from them.
class KeptColumn {
public:
    // `column` as stored (possibly empty, when nothing of it decoded), and the text a save of the
    // recovered values gives.
    void Keep(QByteArray column, QByteArrayView recoveredText);
    // The stored column while `savedText` is the recovered text; nothing once it changed.
    std::optional<QByteArray> For(QByteArrayView savedText) const;
    bool Holds() const { return holds_; }

private:
    QByteArray column_;
    QByteArray digest_;
    bool holds_ = false;
};
