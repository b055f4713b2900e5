#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

// What the save loop writes in round `round`: every task's title and note and the working note
// carry the round, so a file's round shows which save it came from, and its notes must match it
// to the last byte. The notes change every round and are larger than any write buffer, so a
// kill can land in the middle of a file.
namespace save_loop {

inline constexpr int kTasks = 3;
inline constexpr qsizetype kNoteSize = 48 * 1024;

inline QString DatabaseName() {
    return QStringLiteral("zb_Tasks.xml");
}
inline QString SettingsName() {
    return QStringLiteral("Zorbatik.ini");
}
inline QString BackupFolderName() {
    return QStringLiteral("Backup");
}
inline QString BackupName() {
    return QStringLiteral("ZB_Backup.zip");
}

inline QString TitleFor(int task, int round) {
    return QStringLiteral("Task %1 round %2").arg(task).arg(round);
}

// The round in a title made by TitleFor, or -1.
// Tasks that only make the database large, the same in every round.
inline bool IsFillerTitle(const QString& title) {
    return title.startsWith(u"Filler ");
}

inline int RoundOfTitle(const QString& title, int* task = nullptr) {
    const QStringList words = title.split(u' ');
    bool taskOk = false;
    bool roundOk = false;
    if (words.size() != 4 || words.at(0) != u"Task" || words.at(2) != u"round")
        return -1;
    const int number = words.at(1).toInt(&taskOk);
    const int round = words.at(3).toInt(&roundOk);
    if (!taskOk || !roundOk)
        return -1;
    if (task)
        *task = number;
    return round;
}

// Letters that differ from round to round and compress only partly, after a first line that
// names the task, the round and the size, so a cut note never passes for a shorter one.
inline QByteArray NoteFor(int task, int round, qsizetype size = kNoteSize) {
    QByteArray bytes = QStringLiteral("task %1 round %2 size %3\n").arg(task).arg(round).arg(size).toUtf8();
    quint32 seed = static_cast<quint32>(task) * 7919u + static_cast<quint32>(round) * 104729u + 1u;
    bytes.reserve(size);
    while (bytes.size() < size) {
        seed = seed * 1103515245u + 12345u;
        bytes.append(static_cast<char>('a' + (seed >> 16) % 26));
    }
    return bytes;
}

// The round of a note made by NoteFor when the note is whole, else -1.
inline int RoundOfNote(const QByteArray& note, int task) {
    const QList<QByteArray> words = note.left(note.indexOf('\n')).split(' ');
    if (words.size() != 6 || words.at(0) != "task" || words.at(1).toInt() != task)
        return -1;
    bool roundOk = false;
    bool sizeOk = false;
    const int round = words.at(3).toInt(&roundOk);
    const qsizetype size = words.at(5).toLongLong(&sizeOk);
    return roundOk && sizeOk && note == NoteFor(task, round, size) ? round : -1;
}

// The working note in the settings file; task 0 is no task.
inline QByteArray WorkingNoteFor(int round, qsizetype size = kNoteSize) {
    return NoteFor(0, round, size);
}

} // namespace save_loop
