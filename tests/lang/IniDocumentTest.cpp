/*
 * Pins down the INI reader and writer: the grammar accepted on load, the byte layout written, how
 * names and values are cleaned so written text cannot add lines or sections, deletion, per-load
 * size limits, and saving to disk. Dump flattens a document into ordered "[section]" and
 * "key=value" lines, so equal lists mean equal content, order and spelling. Many tests write,
 * serialize and parse again to show that what the writer emits reads back unchanged. File tests
 * run in a fresh temporary folder and also check permissions and that a failed save leaves the old
 * file untouched.
 */
#include "lang/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Uses LoadFromBytes without explicit limits, so the document's default section and key limits
// apply.
IniDocument Parse(const QByteArray& bytes) {
    IniDocument document;
    document.LoadFromBytes(bytes);
    return document;
}

// Everything a document holds, in order, as one comparable list.
QStringList Dump(const IniDocument& document) {
    QStringList lines;
    // Walks sections, then each section's keys, in stored order. A value is read through the same
    // names that Sections and Keys return.
    for (const QString& section : document.Sections()) {
        lines.append(u'[' + section + u']');
        for (const QString& key : document.Keys(section))
            lines.append(key + u'=' + document.ReadString(section, key));
    }
    return lines;
}

// Owner, group and other permission bits of a file.
int Mode(const QString& path) {
    // Keeps Qt's owner, group and other bits and leaves out its separate bits for the current
    // user, so the result describes only the file's mode.
    constexpr int kBits = 0x7000 | 0x0070 | 0x0007;
    return QFileInfo(path).permissions().toInt() & kBits;
}

// Owner read and write only: no execute bit and no group or other bits.
constexpr int kOwnerReadWrite = (QFileDevice::ReadOwner | QFileDevice::WriteOwner).toInt();

} // namespace

TEST(IniDocument, ParsesTheFileFormat) {
    struct Case {
        const char* what;
        QByteArray input;
        const char* section;
        const char* key;
        std::optional<const char*> expected; // nullopt: no such value
    };
    // Some rules here are easy to miss. The first of a repeated key wins. A repeated header
    // reopens nothing, and lines under it belong to no section. A header name runs to the last ],
    // so "[a]b]" names "a]b". Only a leading ; makes a comment. Trailing blanks go while inner
    // ones stay.
    const std::vector<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBF[s]\nk=v", "s", "k", "v"},
        {"names ignore letter case", "[Sec]\nKey=v", "sEC", "kEY", "v"},
        {"Cyrillic names ignore letter case", "[Раздел]\nКлюч=v", "РАЗДЕЛ", "ключ", "v"},
        {"value keeps what follows the first =", "[s]\na=b=c", "s", "a", "b=c"},
        {"blanks around line, names and value start", "  [ s ]  \n\t k  =   v  w  \n", "s", "k", "v  w"},
        {"empty value exists", "[s]\nk=", "s", "k", ""},
        {"first of a repeated key counts", "[s]\nk=1\nK=2", "s", "k", "1"},
        {"comment line", "[s]\n;k=1", "s", "k", std::nullopt},
        {"indented comment line", "[s]\n   ;k=1", "s", "k", std::nullopt},
        {"semicolon inside a value", "[s]\nk=a;b", "s", "k", "a;b"},
        {"repeated header opens nothing", "[s]\na=1\n[t]\n[S]\nk=2", "s", "k", std::nullopt},
        {"repeated header keeps the first values", "[s]\nk=1\n[s]\nk=2", "s", "k", "1"},
        {"lines after a repeated header stay out of later sections", "[t]\n[s]\n[t]\nk=2", "s", "k",
         std::nullopt},
        {"line before any section", "k=v\n[s]", "s", "k", std::nullopt},
        {"line without =", "[s]\nk\nk2=v", "s", "k", std::nullopt},
        {"empty key", "[s]\n=v", "s", "", std::nullopt},
        {"LF", "[s]\nx=0\nk=v\n", "s", "k", "v"},
        {"CRLF", "[s]\r\nx=0\r\nk=v\r\n", "s", "k", "v"},
        {"CR", "[s]\rx=0\rk=v\r", "s", "k", "v"},
        {"brackets inside a header", "[a]b]\nk=v", "a]b", "k", "v"},
        {"value in brackets is no header", "[s]\nk=[v]", "s", "k", "[v]"},
        {"empty header opens nothing", "[s]\n[]\nk=v", "s", "k", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniDocument document = Parse(c.input);
        EXPECT_EQ(document.ValueExists(S(c.section), S(c.key)), c.expected.has_value());
        EXPECT_EQ(document.ReadString(S(c.section), S(c.key), S("<none>")), S(c.expected.value_or("<none>")));
    }
}

TEST(IniDocument, KeepsOrderAndSpellingOfNames) {
    // [zeta] repeats [Zeta] in other letter case, so it is ignored along with c=4. The first
    // spelling and the order of appearance are what Dump shows.
    const IniDocument document = Parse("[Zeta]\nb=1\nA=2\n;x=3\n[alpha]\nz=\n[zeta]\nc=4\n");
    EXPECT_EQ(Dump(document), QStringList({S("[Zeta]"), S("b=1"), S("A=2"), S("[alpha]"), S("z=")}));
}

TEST(IniDocument, MixedLineEndsGiveTheSameDocument) {
    const QStringList expected = Dump(Parse("[s]\na=1\nb=2\nc=3\n[t]\nd=4"));
    // A blank line, whether from "\r\n\r\n" or otherwise, adds nothing. The count of 6 is two
    // headers plus four keys, so no line ending was split into an extra line.
    EXPECT_EQ(Dump(Parse("[s]\r\na=1\rb=2\nc=3\r\n\r\n[t]\rd=4\r")), expected);
    EXPECT_EQ(expected.size(), 6);
}

TEST(IniDocument, WritesBomCrlfAndABlankLineAfterEachSection) {
    IniDocument document;
    document.WriteString(S("Main"), S("Left"), S("10"));
    document.WriteString(S("Main"), S("Top"), S("20"));
    document.WriteString(S("Other"), S("Title"), S("Задача = 1"));
    // Names match case-insensitively, so this overwrites Left in place and keeps the spelling
    // "Left".
    document.WriteString(S("main"), S("LEFT"), S("11")); // replaces, keeping the first spelling
    // The value "Задача = 1" is written raw, because the reader splits only at the first =. Each
    // section ends with an empty CRLF line.
    EXPECT_EQ(document.ToBytes(), QByteArray("\xEF\xBB\xBF"
                                             "[Main]\r\nLeft=11\r\nTop=20\r\n\r\n"
                                             "[Other]\r\nTitle=Задача = 1\r\n\r\n"));
    // An empty document is just the byte-order mark.
    EXPECT_EQ(IniDocument().ToBytes(), QByteArray("\xEF\xBB\xBF"));
}

// Each CR, LF and other control or line-separator character becomes one space, so "a\r\n[evil]"
// becomes "a  [evil]". Values are trimmed. An = inside a key becomes a space. A leading ; or [ is
// dropped from a key, and ] stays inside a section name because the reader takes the name up to
// the last ].
TEST(IniDocument, WrittenNamesAndValuesCannotChangeTheFileStructure) {
    struct Case {
        const char* what;
        QString section;
        QString key;
        QString value;
        const char* heldSection;
        const char* heldKey;
        const char* heldValue;
    };
    const std::vector<Case> cases = {
        {"line breaks in a value", S("s"), S("k"), S("a\r\n[evil]\r\nx=1"), "s", "k", "a  [evil]  x=1"},
        {"lone CR and LF in a value", S("s"), S("k"), S("a\rb\nc"), "s", "k", "a b c"},
        {"other control characters", S("s"), S("k"), S("a\tb") + QChar(0) + QChar(0x2028) + u'c', "s", "k",
         "a b  c"},
        {"blanks at the ends of a value", S("s"), S("k"), S("  v  "), "s", "k", "v"},
        {"= in a key", S("s"), S("a=b"), S("v"), "s", "a b", "v"},
        {"key that would be a comment", S("s"), S(";k"), S("v"), "s", "k", "v"},
        {"key that would be a header", S("s"), S("[k"), S("v]"), "s", "k", "v]"},
        {"line break in a key", S("s"), S("k\n[evil]"), S("v"), "s", "k [evil]", "v"},
        {"] in a section name", S("a]b"), S("k"), S("v"), "a]b", "k", "v"},
        {"line break in a section name", S("s\r\n[evil]"), S("k"), S("v"), "s  [evil]", "k", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniDocument written;
        written.WriteString(c.section, c.key, c.value);
        const QStringList held = {u'[' + S(c.heldSection) + u']', S(c.heldKey) + u'=' + S(c.heldValue)};
        EXPECT_EQ(Dump(written), held);
        // Lookups clean the given names the same way writing does, so the raw, uncleaned name
        // still finds the stored value.
        EXPECT_EQ(written.ReadString(c.section, c.key), S(c.heldValue)) << "the raw name finds the value";
        EXPECT_EQ(Dump(Parse(written.ToBytes())), held) << "reading the file back";
    }
}

// A name that is empty after cleaning (blanks, line breaks, only ; and =) makes WriteString do
// nothing. The same empty name later finds nothing.
TEST(IniDocument, NamesThatCleanToNothingAreNeitherWrittenNorFound) {
    IniDocument document;
    document.WriteString(S(""), S("k"), S("v"));
    document.WriteString(S(" \r\n "), S("k"), S("v"));
    document.WriteString(S("s"), S(""), S("v"));
    document.WriteString(S("s"), S(";;= "), S("v"));
    EXPECT_TRUE(document.Sections().isEmpty());
    EXPECT_FALSE(document.ValueExists(S(""), S("k")));
}

TEST(IniDocument, DeletingKeepsLookupsRight) {
    IniDocument document;
    for (const char* section : {"a", "b", "c"}) {
        for (const char* key : {"x", "y", "z"})
            document.WriteString(S(section), S(key), S(section) + S(key));
    }
    // Names given in other letter case still match.
    document.DeleteKey(S("B"), S("X"));
    document.EraseSection(S("A"));
    // A missing key or section is a no-op rather than an error.
    document.DeleteKey(S("c"), S("missing"));
    document.EraseSection(S("missing"));
    // A new key goes to the end of its section.
    document.WriteString(S("b"), S("w"), S("bw"));
    // Section a was erased, so writing to it creates a fresh section at the end of the document.
    document.WriteString(S("a"), S("x"), S("new"));
    EXPECT_EQ(Dump(document), QStringList({S("[b]"), S("y=by"), S("z=bz"), S("w=bw"), S("[c]"), S("x=cx"),
                                           S("y=cy"), S("z=cz"), S("[a]"), S("x=new")}));
    EXPECT_EQ(document.ReadString(S("C"), S("Z")), S("cz"));
    EXPECT_EQ(document.ReadString(S("b"), S("x"), S("gone")), S("gone"));

    document.Clear();
    EXPECT_TRUE(document.Sections().isEmpty());
    EXPECT_FALSE(document.SectionExists(S("b")));
}

// Covers empty input, a cut-off byte-order mark, fixed generated bytes, a value with a NUL, and
// 100 000-byte runs of [ and =. Whatever a parse keeps must survive ToBytes and a second parse
// unchanged.
TEST(IniDocument, DamagedInputNeverBreaksTheParser) {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    // The NUL-bearing input passes its length of 11 explicitly, because building a QByteArray from
    // a plain char pointer would stop at the NUL.
    const std::vector<QByteArray> inputs = {
        QByteArray(),
        QByteArray("\xEF\xBB\xBF"),
        QByteArray("\xEF\xBB"),
        garbage,
        QByteArray("[s]\nk=\xFF\xFE\x00v\n", 11),
        QByteArray("[\n]\n=\n[=]\n[[]]\n;\n[s\nk=v"),
        QByteArray(100000, '['),
        QByteArray("[s]\n") + QByteArray(100000, '='),
    };
    for (const QByteArray& input : inputs) {
        const IniDocument document = Parse(input);
        const QStringList dump = Dump(document);
        EXPECT_EQ(Dump(Parse(document.ToBytes())), dump) << "what was read survives a round trip";
    }
}

namespace {

// Generated hostile texts: tiny sections or keys by the hundred thousand. Reading stops at the
// limit, keeps what came before and says why.
struct LimitCase {
    const char* name;
    // The input is produced only when the test runs, not when the parameter list is built.
    QByteArray (*text)();
    qsizetype sections;
    qsizetype keys; // in all sections
    // Expected BeyondLimits text, empty when the input stays within the limits.
    const char* beyond;
};

// Lets gtest print the case by name instead of dumping the struct's bytes.
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

// Produces count sections, "[s0]" to "[s<count−1>]", with one k=v each, so sections and keys grow
// together.
QByteArray SectionsWithOneKey(qsizetype count) {
    QByteArray text;
    for (qsizetype n = 0; n < count; ++n)
        text += "[s" + QByteArray::number(n) + "]\nk=v\n";
    return text;
}

// Produces one section with count distinct empty-valued keys, so only the key limit can be hit.
QByteArray OneSectionWithKeys(qsizetype count) {
    QByteArray text = "[s]\n";
    for (qsizetype n = 0; n < count; ++n)
        text += "k" + QByteArray::number(n) + "=\n";
    return text;
}

qsizetype KeyCount(const IniDocument& document) {
    qsizetype keys = 0;
    for (const QString& section : document.Sections())
        keys += document.Keys(section).size();
    return keys;
}

class IniDocumentLimits : public ::testing::TestWithParam<LimitCase> {};

// Reading stops at the first section or key past the limit, keeps everything before it and records
// why.
TEST_P(IniDocumentLimits, StopReadingAtTheLimit) {
    const LimitCase& c = GetParam();
    const IniDocument document = Parse(c.text());
    EXPECT_EQ(document.Sections().size(), c.sections);
    EXPECT_EQ(KeyCount(document), c.keys);
    EXPECT_EQ(document.BeyondLimits(), QString::fromUtf8(c.beyond));
}

// The messages show MaxSections as 10000 and MaxKeys as 100000. One key past MaxKeys keeps exactly
// MaxKeys.
INSTANTIATE_TEST_SUITE_P(
    IniDocument, IniDocumentLimits,
    ::testing::Values(
        LimitCase{"SectionsUpToTheLimit", [] { return SectionsWithOneKey(IniDocument::MaxSections); },
                  IniDocument::MaxSections, IniDocument::MaxSections, ""},
        LimitCase{"SectionsBeyondTheLimit", [] { return SectionsWithOneKey(3 * IniDocument::MaxSections); },
                  IniDocument::MaxSections, IniDocument::MaxSections, "more than 10000 sections"},
        // Repeated headers open nothing, so they cost nothing either.
        LimitCase{"RepeatedHeadersAreFree",
                  [] {
                      QByteArray text;
                      for (int n = 0; n < 3 * IniDocument::MaxSections; ++n)
                          text += "[same]\n";
                      // Every header after the first repeats [same], so k=v falls under a repeated
                      // header and is dropped. That gives one section and zero keys.
                      return text + "k=v\n";
                  },
                  1, 0, ""},
        LimitCase{"KeysUpToTheLimit", [] { return OneSectionWithKeys(IniDocument::MaxKeys); }, 1,
                  IniDocument::MaxKeys, ""},
        LimitCase{"KeysBeyondTheLimit", [] { return OneSectionWithKeys(IniDocument::MaxKeys + 1); }, 1,
                  IniDocument::MaxKeys, "more than 100000 keys"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(IniDocument, CallersLimitsReplaceTheFileLimits) {
    const QByteArray text = SectionsWithOneKey(IniDocument::MaxSections + 10);
    IniDocument document;
    document.LoadFromBytes(text, IniDocument::MaxSections + 10, IniDocument::MaxKeys);
    EXPECT_EQ(document.Sections().size(), IniDocument::MaxSections + 10);
    EXPECT_TRUE(document.BeyondLimits().isEmpty());

    // With limits of 3 sections and 2 keys, [s0] and [s1] use up both keys. [s2] still opens as
    // the third section, but its key is refused, so the message is about keys. The earlier 10 010
    // sections are replaced, not added to.
    document.LoadFromBytes(text, 3, 2);
    EXPECT_EQ(document.Sections().size(), 3); // the third opened, its key refused
    EXPECT_EQ(document.BeyondLimits(), QStringLiteral("more than 2 keys"));
}

} // namespace

// gtest creates the fixture per test, so each test gets its own empty temporary folder, and Path
// joins names into it.
class IniDocumentFile : public ::testing::Test {
protected:
    QString Path(const char* name) const { return folder_.filePath(S(name)); }

    QTemporaryDir folder_;
};

TEST_F(IniDocumentFile, SavesAndLoadsTheSameDocument) {
    IniDocument written;
    // The value holds =, ; and non-ASCII letters, which must all come back as written.
    written.WriteString(S("Main"), S("Title"), S("Über = «quotes» ;x"));
    written.WriteString(S("Main"), S("Empty"), S(""));
    written.WriteString(S("Окно"), S("Ширина"), S("800"));
    const FileWriteResult saved = written.SaveToFile(Path("Zorbatik.ini"));
    ASSERT_TRUE(saved.ok) << saved.reason.toStdString();
    QString error;

    IniDocument read;
    read.WriteString(S("Old"), S("k"), S("v"));
    // Loading replaces content: the Old section written beforehand must be gone after the load.
    ASSERT_TRUE(read.LoadFromFile(Path("Zorbatik.ini"), &error)) << error.toStdString();
    EXPECT_EQ(Dump(read), Dump(written));
    // A newly saved file gets owner read and write only.
    EXPECT_EQ(Mode(Path("Zorbatik.ini")), kOwnerReadWrite);
}

TEST_F(IniDocumentFile, ReplacesAnExistingFileWithOwnerOnlyAccess) {
    QFile old(Path("a.ini"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[old]\nk=v\n");
    old.close();
    // Group and other read are added, so the check below shows the save does not keep the wider
    // mode of the file it replaces.
    ASSERT_TRUE(old.setPermissions(old.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));

    IniDocument document;
    document.WriteString(S("new"), S("k"), S("v"));
    ASSERT_TRUE(document.SaveToFile(Path("a.ini")));
    IniDocument read;
    ASSERT_TRUE(read.LoadFromFile(Path("a.ini")));
    EXPECT_EQ(read.Sections(), QStringList({S("new")}));
    EXPECT_EQ(Mode(Path("a.ini")), kOwnerReadWrite);
}

// A missing file counts as success with an empty document and no error, and it still clears
// earlier content.
TEST_F(IniDocumentFile, MissingFileIsAnEmptyDocument) {
    IniDocument document;
    document.WriteString(S("s"), S("k"), S("v"));
    QString error;
    EXPECT_TRUE(document.LoadFromFile(Path("missing.ini"), &error));
    EXPECT_TRUE(document.Sections().isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(IniDocumentFile, UnreadableTargetsReportWhy) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(S("folder.ini")));
    IniDocument document;
    document.WriteString(S("s"), S("k"), S("v"));
    QString error;
    // A folder in place of a file makes the load fail with an error text, yet the document is
    // still emptied.
    EXPECT_FALSE(document.LoadFromFile(Path("folder.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(document.Sections().isEmpty());

    document.WriteString(S("s"), S("k"), S("v"));
    // A save into a folder that does not exist fails with the system's error text and does not
    // create the folder.
    const FileWriteResult saved = document.SaveToFile(Path("no such folder/a.ini"));
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.reason, S("No such file or directory"));
    EXPECT_FALSE(QFileInfo::exists(Path("no such folder")));
}

// A file read from disk that breaks a limit is refused outright, with no partial content, even
// though LoadFromBytes keeps the part that came before the limit.
TEST_F(IniDocumentFile, FileBeyondTheLimitsIsRefusedWhole) {
    QFile many(Path("many.ini"));
    ASSERT_TRUE(many.open(QIODevice::WriteOnly));
    many.write(SectionsWithOneKey(IniDocument::MaxSections + 1));
    many.close();
    // Larger than allowed, without writing the bytes.
    QFile large(Path("large.ini"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // resize sets the length without writing data, so only the byte-size limit can reject this
    // file.
    ASSERT_TRUE(large.resize(IniDocument::MaxFileBytes + 1));
    large.close();

    for (const char* name : {"many.ini", "large.ini"}) {
        IniDocument document;
        document.WriteString(S("s"), S("k"), S("v"));
        QString error;
        EXPECT_FALSE(document.LoadFromFile(Path(name), &error)) << name;
        EXPECT_TRUE(error.contains(S("too large"))) << error.toStdString();
        EXPECT_TRUE(document.Sections().isEmpty()) << name;
        EXPECT_FALSE(document.BeyondLimits().isEmpty()) << name;
    }
    // A later load that succeeds leaves BeyondLimits empty.
    IniDocument document;
    ASSERT_TRUE(document.LoadFromFile(Path("missing.ini")));
    EXPECT_TRUE(document.BeyondLimits().isEmpty());
}

namespace {

// A disk that fills during the save, for a file smaller than a write buffer and one larger: the
// save fails, says why, and the old file is kept byte for byte.
TEST_F(IniDocumentFile, AFullDiskKeepsTheOldFileAndSaysWhy) {
    const QByteArray old = "\xEF\xBB\xBF[Groups]\r\nGRP1=Work\r\n\r\n";
    // Both sizes exceed the 4096-byte limit set below, once under 8 KB and once at 64 KB.
    for (const qsizetype valueSize : {qsizetype{8 * 1024}, qsizetype{64 * 1024}}) {
        SCOPED_TRACE(valueSize);
        QFile file(Path("Zorbatik.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();

        IniDocument document;
        document.WriteString(S("Main"), S("Value"), QString(valueSize, u'A'));
        FileWriteResult saved;
        {
            ScopedFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Active());
            saved = document.SaveToFile(Path("Zorbatik.ini"));
        }
        EXPECT_FALSE(saved.ok);
        // The reason is the system text for an oversized file.
        EXPECT_EQ(saved.reason, S("File too large"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        file.close();
        // Only the original file remains in the folder, so the failed save leaves nothing else
        // behind.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{S("Zorbatik.ini")});
    }
}

} // namespace

// Many sections erased in one pass: the named ones go whatever their letter case, names that
// are not there change nothing, and every section left is still found by name.
TEST(IniDocument, ErasesManySectionsAtOnce) {
    IniDocument ini;
    for (int n = 0; n < 6; ++n)
        ini.WriteString(QStringLiteral("S%1").arg(n), QStringLiteral("k"), QString::number(n));
    // The list mixes letter cases and includes a missing name, an empty name and a duplicate, and
    // none of these may disturb the rest.
    ini.EraseSections({QStringLiteral("s1"), QStringLiteral("S3"), QStringLiteral("missing"), QString(),
                       QStringLiteral("S3")});
    EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("S0"), QStringLiteral("S2"), QStringLiteral("S4"),
                                           QStringLiteral("S5")}));
    for (const int n : {0, 2, 4, 5})
        EXPECT_EQ(ini.ReadString(QStringLiteral("S%1").arg(n), QStringLiteral("k")), QString::number(n));
    ini.EraseSection(QStringLiteral("S4"));
    // S1 was erased, so writing to it again places it last.
    ini.WriteString(QStringLiteral("S1"), QStringLiteral("k"), QStringLiteral("again"));
    EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("S0"), QStringLiteral("S2"), QStringLiteral("S5"),
                                           QStringLiteral("S1")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S5"), QStringLiteral("k")), QStringLiteral("5"));
}
