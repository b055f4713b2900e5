#pragma once

#include "lang/AtomicFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An ini file held in memory: UTF-8 (a byte-order mark is accepted), section and key names
// compared without regard to letter case, order of sections and keys kept.
//
// Reading: "[name]" opens a section; "key=value" splits at the first "="; blanks around a line,
// a section name and a key, and at the start of a value, are dropped; lines starting with ";"
// are comments; a section header seen a second time opens nothing (its lines are ignored);
// for a key given twice in one section the first value counts. Lines before the first section,
// lines without "=" and lines with an empty key are ignored. CR, LF and CRLF all end a line.
//
// Writing: a byte-order mark, CRLF line ends, an empty line after each section. Line breaks and
// other control characters in written values become blanks, so a value cannot add lines.
//
// Names and values are cleaned when they enter the document (WriteString and every lookup), so
// what the document holds is exactly what reading the saved file gives back:
// - control characters become blanks, then blanks at both ends are dropped;
// - in keys "=" becomes a blank and leading ";" and "[" are dropped, so a key can neither end
//   early nor turn its line into a comment or a section header;
// - section names may hold "[" and "]": a header spans from its first "[" to its last "]".
// A name that is empty after cleaning is never written and never found.
class IniDocument {
public:
    IniDocument() = default;

    // Limits against damaged and hostile files. Language files and markers hold some hundreds of
    // sections and keys; each costs memory far beyond its bytes in the file. The settings file
    // has larger limits of its own, set from what its writers produce.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qsizetype MaxSections = 10000;
    static constexpr qsizetype MaxKeys = 100000;

    // Parses UTF-8 text, replacing what the document held. Past MaxSections or MaxKeys the rest
    // of the text is skipped and BeyondLimits() says so.
    void LoadFromBytes(const QByteArray& bytes);
    // The same with limits of the caller's (a cache of many small records).
    void LoadFromBytes(const QByteArray& bytes, qsizetype maxSections, qsizetype maxKeys);
    // A missing file gives an empty document and true; false (with the reason, and an empty
    // document) when an existing file cannot be read, or is larger than the limits allow. A
    // file with limits of its own (the settings) passes them.
    bool LoadFromFile(const QString& path, QString* error = nullptr, qsizetype maxSections = MaxSections,
                      qsizetype maxKeys = MaxKeys);
    // Why the last load did not take the whole text ("more than 10000 sections"); empty when it
    // did. A document that misses part of its file must never be written over it.
    const QString& BeyondLimits() const { return beyondLimits_; }

    QByteArray ToBytes() const;
    // Written whole or not at all (AtomicFile): a failed write keeps the old file. The file is
    // readable by its owner only.
    FileWriteResult SaveToFile(const QString& path) const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    qsizetype SectionCount() const { return sections_.size(); }
    // The keys of all sections together.
    qsizetype KeyCount() const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    // Many at once, in one pass over the document: erasing them one by one costs the square of
    // the document's size.
    void EraseSections(const QStringList& sections);
    void Clear();

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> entryIndex; // folded key -> position in entries
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    // The section of this (already cleaned) name; nullptr when the name is empty.
    Section* AddSection(const QString& cleanName);
    // Adds the entry unless the key is already there (the first value counts when parsing).
    static void AddEntry(Section& section, const QString& cleanKey, const QString& value);

    QList<Section> sections_;
    QHash<QString, qsizetype> sectionIndex_; // folded name -> position in sections_
    QString beyondLimits_;
};
