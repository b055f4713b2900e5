#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class SharedTexts;
class TZB_Task;

// The uncompressed text of a task's "SData" column: a UTF-8 byte-order mark, one JSON object on
// one line with its keys in a fixed order, CR LF.
QByteArray TaskSDataText(const TZB_Task& task);

struct SDataReadResult {
    bool readable = false;             // a JSON object was found and applied
    bool damagedDate = false;          // a 14-character stamp formed no date; that value took its default
    std::optional<QString> labelFlags; // the colour-label flags, when left to the caller
};

// Whether the colour labels are looked up while the text is applied, or left to the caller (for a
// task made away from the UI thread, which must not touch the label pack).
enum class LabelLookup { Now, Later };

// Applies an "SData" text to the task. The check lists and their counters are always reset;
// keys that are absent, or hold a value of another type, leave the task's values as they are.
// A text that is not valid UTF-8 is read as Latin-1.
// With LabelLookup::Later the task's labels are left alone and the flags are answered instead.
// With `sharedIds`, the client, category and group ids share one string with every equal id it
// handed out before (a load's tasks repeat a few dozen ids thousands of times).
SDataReadResult ApplyTaskSDataText(TZB_Task& task, QByteArrayView text, LabelLookup labels = LabelLookup::Now,
                                   SharedTexts* sharedIds = nullptr);

// For a text that did not read whole (what a damaged stream inflated to before its fault, or a
// text that is no object): applies the members that stand whole at its start, so the values
// written first, the title among them, come back. `readable` is false when not even the object's
// opening stands; otherwise as ApplyTaskSDataText.
SDataReadResult ApplyTaskSDataSoundStart(TZB_Task& task, QByteArrayView text,
                                         LabelLookup labels = LabelLookup::Now,
                                         SharedTexts* sharedIds = nullptr);
