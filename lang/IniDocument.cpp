/*
 * Holds an INI file as ordered sections of ordered key=value entries, with case-insensitive
 * lookup. Each section and each entry is found through a hash from its case-folded name to its
 * position in the list. Every change has to keep those positions in step with the lists. Names and
 * values pass through the Clean functions on the way in, so nothing written can break a line or
 * change meaning on the next load. Loading is bounded in sections, keys and bytes, and saving goes
 * through AtomicFile.
 */
#include "lang/IniDocument.h"

#include "lang/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringView>

#include <utility>

namespace {

constexpr char16_t kByteOrderMark = u'\uFEFF';

// Line and paragraph separators are included because they would end a line once the text is saved.
bool IsControl(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Control characters become blanks, blanks at both ends go. Unchanged text is shared, not copied.
QString CleanText(const QString& text) {
    // The first pass only looks, so text without control characters needs no modified copy.
    bool hasControl = false;
    for (QChar c : text) {
        if (IsControl(c)) {
            hasControl = true;
            break;
        }
    }
    if (!hasControl)
        return text.trimmed();
    QString cleaned = text;
    for (QChar& c : cleaned) {
        if (IsControl(c))
            c = u' ';
    }
    return cleaned.trimmed();
}

QString CleanSectionName(const QString& name) {
    return CleanText(name);
}

// Example: "  ;[a=b" cleans to ";[a=b", then to ";[a b", then to "a b".
QString CleanKey(const QString& key) {
    QString cleaned = CleanText(key);
    // An '=' inside a key would split the line at the wrong place on reload.
    if (cleaned.contains(u'='))
        cleaned.replace(u'=', u' ');
    qsizetype start = 0;
    // A leading ';' or '[' would be read back as a comment or a section header.
    while (start < cleaned.size() &&
           (cleaned[start] == u';' || cleaned[start] == u'[' || cleaned[start].isSpace()))
        ++start;
    if (start > 0)
        cleaned.remove(0, start);
    return cleaned.trimmed();
}

// Folding makes "Main" and "MAIN" the same name; the stored name keeps its first spelling.
QString Fold(const QString& name) {
    return name.toCaseFolded();
}

} // namespace

void IniDocument::Clear() {
    sections_.clear();
    sectionIndex_.clear();
}

// Expects a name that is already clean. An empty name adds nothing, and an existing section, in
// any case, is returned rather than duplicated.
IniDocument::Section* IniDocument::AddSection(const QString& cleanName) {
    if (cleanName.isEmpty())
        return nullptr;
    const QString folded = Fold(cleanName);
    if (const auto found = sectionIndex_.constFind(folded); found != sectionIndex_.cend())
        return &sections_[*found];
    sectionIndex_.insert(folded, sections_.size());
    sections_.append(Section{cleanName, {}, {}});
    return &sections_.last();
}

// The first entry of a key wins; later duplicates are dropped.
void IniDocument::AddEntry(Section& section, const QString& cleanKey, const QString& value) {
    const QString folded = Fold(cleanKey);
    if (section.entryIndex.contains(folded))
        return;
    section.entryIndex.insert(folded, section.entries.size());
    section.entries.append(Entry{cleanKey, value});
}

void IniDocument::LoadFromBytes(const QByteArray& bytes) {
    LoadFromBytes(bytes, MaxSections, MaxKeys);
}

// When a limit is passed, it stops with what was read so far and records why in beyondLimits_.
void IniDocument::LoadFromBytes(const QByteArray& bytes, qsizetype maxSections, qsizetype maxKeys) {
    Clear();
    beyondLimits_.clear();
    qsizetype keys = 0;
    const QString text = QString::fromUtf8(bytes);
    QStringView rest(text);
    if (rest.startsWith(QChar(kByteOrderMark)))
        rest = rest.mid(1);

    // -1 while no section is open or while a repeated header's lines are skipped.
    qsizetype current = -1;
    // Lines may end in CRLF, LF or a lone CR.
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n')
            ++end;
        const QStringView line = rest.left(end).trimmed();
        qsizetype next = end;
        if (next < rest.size() && rest[next] == u'\r')
            ++next;
        if (next < rest.size() && rest[next] == u'\n')
            ++next;
        rest = rest.mid(next);

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = CleanSectionName(line.mid(1, line.size() - 2).toString());
            current = -1;
            // A repeated header, and an empty one, leave current at -1, so their lines are skipped
            // and the section's first occurrence wins. Such headers do not count against
            // maxSections.
            if (!name.isEmpty() && !sectionIndex_.contains(Fold(name))) {
                if (sections_.size() >= maxSections) {
                    beyondLimits_ = QStringLiteral("more than %1 sections").arg(maxSections);
                    return;
                }
                AddSection(name);
                current = sections_.size() - 1;
            }
            continue;
        }
        if (current < 0)
            continue;
        // The first '=' splits the line, so a value may itself contain '='.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = CleanKey(line.left(equals).toString());
        if (key.isEmpty())
            continue;
        // Every key line counts, including duplicates that AddEntry then drops.
        if (keys >= maxKeys) {
            beyondLimits_ = QStringLiteral("more than %1 keys").arg(maxKeys);
            return;
        }
        ++keys;
        AddEntry(sections_[current], key, line.mid(equals + 1).trimmed().toString());
    }
}

// A missing file is not an error: the document stays empty and the result is true. Every failure
// leaves the document empty.
bool IniDocument::LoadFromFile(const QString& path, QString* error, qsizetype maxSections,
                               qsizetype maxKeys) {
    Clear();
    beyondLimits_.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    auto fail = [this, error](const QString& reason) {
        Clear();
        if (error)
            *error = reason;
        return false;
    };
    if (!info.isFile())
        return fail(QStringLiteral("%1 is not a file").arg(path));
    if (info.size() > MaxFileBytes) {
        beyondLimits_ = QStringLiteral("more than %1 bytes").arg(MaxFileBytes);
        return fail(QStringLiteral("%1 is too large (%2 bytes)").arg(path).arg(info.size()));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    // As much as the file holds and one byte more, never the limit itself: reading reserves
    // the whole size asked for.
    const QByteArray bytes = file.read(info.size() + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // More bytes than the size found earlier means the file changed during the read.
    if (bytes.size() > info.size())
        return fail(QStringLiteral("%1 grew while it was read").arg(path));
    LoadFromBytes(bytes, maxSections, maxKeys);
    // A file within the byte limit may still pass the section or key limits; that also counts as
    // failure, with the document cleared.
    if (!beyondLimits_.isEmpty())
        return fail(QStringLiteral("%1 is too large: %2").arg(path, beyondLimits_));
    return true;
}

// Writes a BOM, CRLF line ends and a blank line after each section, which LoadFromBytes reads
// back.
QByteArray IniDocument::ToBytes() const {
    QString text;
    text.append(QChar(kByteOrderMark));
    for (const Section& section : sections_) {
        text.append(u'[').append(section.name).append(u"]\r\n");
        for (const Entry& entry : section.entries)
            text.append(entry.key).append(u'=').append(entry.value).append(u"\r\n");
        text.append(u"\r\n");
    }
    return text.toUtf8();
}

FileWriteResult IniDocument::SaveToFile(const QString& path) const {
    // Owner-only: the settings file may hold account tokens.
    return AtomicFile::Write(path, ToBytes());
}

// The name is cleaned the same way it was when stored, so a lookup matches what WriteString or a
// load created.
const IniDocument::Section* IniDocument::FindSection(const QString& name) const {
    const QString clean = CleanSectionName(name);
    if (clean.isEmpty())
        return nullptr;
    const auto found = sectionIndex_.constFind(Fold(clean));
    return found == sectionIndex_.cend() ? nullptr : &sections_[*found];
}

IniDocument::Section* IniDocument::FindSection(const QString& name) {
    // Reuses the const lookup; the cast is sound because this object is not const.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

bool IniDocument::SectionExists(const QString& section) const {
    return FindSection(section) != nullptr;
}

bool IniDocument::ValueExists(const QString& section, const QString& key) const {
    const Section* found = FindSection(section);
    return found && found->entryIndex.contains(Fold(CleanKey(key)));
}

QString IniDocument::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const Section* found = FindSection(section);
    if (!found)
        return defaultValue;
    const auto entry = found->entryIndex.constFind(Fold(CleanKey(key)));
    return entry == found->entryIndex.cend() ? defaultValue : found->entries[*entry].value;
}

QStringList IniDocument::Sections() const {
    QStringList names;
    names.reserve(sections_.size());
    for (const Section& section : sections_)
        names.append(section.name);
    return names;
}

QStringList IniDocument::Keys(const QString& section) const {
    QStringList keys;
    if (const Section* found = FindSection(section)) {
        keys.reserve(found->entries.size());
        for (const Entry& entry : found->entries)
            keys.append(entry.key);
    }
    return keys;
}

qsizetype IniDocument::KeyCount() const {
    qsizetype count = 0;
    for (const Section& section : sections_)
        count += section.entries.size();
    return count;
}

void IniDocument::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString cleanKey = CleanKey(key);
    if (cleanKey.isEmpty())
        return;
    // AddSection creates the section if needed. A name that cleans to empty stores nothing.
    Section* target = AddSection(CleanSectionName(section));
    if (!target)
        return;
    // Cleaning keeps line breaks out of the value, which ToBytes writes as it is.
    const QString cleanValue = CleanText(value);
    // An existing key keeps its position and its first spelling; only the value changes.
    if (const auto found = target->entryIndex.constFind(Fold(cleanKey)); found != target->entryIndex.cend())
        target->entries[*found].value = cleanValue;
    else
        AddEntry(*target, cleanKey, cleanValue);
}

namespace {

// Positions after a removed one move down by one.
void ShiftIndexAfterRemoval(QHash<QString, qsizetype>& index, qsizetype removed) {
    // Example: after removing position 2, positions 3 and 4 become 2 and 3.
    for (qsizetype& position : index) {
        if (position > removed)
            --position;
    }
}

} // namespace

void IniDocument::DeleteKey(const QString& section, const QString& key) {
    Section* found = FindSection(section);
    if (!found)
        return;
    const auto entry = found->entryIndex.find(Fold(CleanKey(key)));
    if (entry == found->entryIndex.end())
        return;
    // The position is read before the erase, because erasing invalidates the iterator.
    const qsizetype position = *entry;
    found->entryIndex.erase(entry);
    found->entries.removeAt(position);
    ShiftIndexAfterRemoval(found->entryIndex, position);
}

void IniDocument::EraseSections(const QStringList& sections) {
    QSet<QString> folded;
    for (const QString& section : sections) {
        const QString clean = CleanSectionName(section);
        if (!clean.isEmpty() && sectionIndex_.contains(Fold(clean)))
            folded.insert(Fold(clean));
    }
    if (folded.isEmpty())
        return;
    // With several removals at once, rebuilding the index is simpler than shifting it once for
    // each removal.
    sections_.removeIf([&folded](const Section& one) { return folded.contains(Fold(one.name)); });
    sectionIndex_.clear();
    for (qsizetype position = 0; position < sections_.size(); ++position)
        sectionIndex_.insert(Fold(sections_[position].name), position);
}

void IniDocument::EraseSection(const QString& section) {
    const QString clean = CleanSectionName(section);
    if (clean.isEmpty())
        return;
    const auto found = sectionIndex_.find(Fold(clean));
    if (found == sectionIndex_.end())
        return;
    const qsizetype position = *found;
    sectionIndex_.erase(found);
    sections_.removeAt(position);
    ShiftIndexAfterRemoval(sectionIndex_, position);
}
