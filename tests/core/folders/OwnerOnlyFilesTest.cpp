/*
 * Tests the helpers that make folders readable by their owner alone. MakeOwnerOnlyProgramFolder
 * tightens a folder whether it creates it or finds it open, and new parent folders too.
 * MakeOwnerOnlyFolder leaves a folder that already exists as it was. A link's target, the folders
 * above, and a file standing where the folder should be keep their modes. Each case runs in a
 * fresh temporary folder and compares the bits that Mode reads back.
 */
#include "core/folders/OwnerOnlyFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Read, write and list for the owner only: the mode the helpers aim for.
constexpr QFileDevice::Permissions kOwner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// A typical open folder: the owner has everything, and group and others may read and list but not
// write.
constexpr QFileDevice::Permissions kOpen =
    kOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
// Every group and other bit; together with kOwner it forms the mask that Mode uses.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// Keeps only the owner, group and other bits, so QFileInfo's bits for the current user do not
// enter the comparison.
QFileDevice::Permissions Mode(const QString& path) {
    return QFileInfo(path).permissions() & (kOwner | kOthers);
}

// The program's own folders end owner-only whether they are new or were left open by an earlier
// version; a folder the program only makes when missing keeps what it had, and so does the folder a
// link leads to, and the folders above.
TEST(OwnerOnlyFolders, ProgramFoldersAreTightenedOthersKeepTheirMode) {
    struct Case {
        const char* what;
        std::function<QString(const QString& root)> prepare; // answers the path to make
        std::function<bool(const QString&)> make;
        QString checked; // relative to the root
        QFileDevice::Permissions expected;
    };
    // Creates root/Update with the open mode and returns it, so the call under test finds a folder
    // already there.
    const auto openFolder = [](const QString& root) {
        EXPECT_TRUE(QDir().mkpath(root + u"/Update"_s));
        EXPECT_TRUE(QFile::setPermissions(root + u"/Update"_s, kOpen));
        return root + u"/Update"_s;
    };
    const Case cases[] = {
        {"a new program folder", [](const QString& root) { return root + u"/a/Update"_s; },
         MakeOwnerOnlyProgramFolder, u"a/Update"_s, kOwner},
        {"its new parent", [](const QString& root) { return root + u"/a/Update"_s; },
         MakeOwnerOnlyProgramFolder, u"a"_s, kOwner},
        {"an open program folder", openFolder, MakeOwnerOnlyProgramFolder, u"Update"_s, kOwner},
        {"an open folder made only when missing", openFolder, MakeOwnerOnlyFolder, u"Update"_s, kOpen},
        {"the open folder a link leads to",
         [&openFolder](const QString& root) {
             // The helper gets root/Link; the check reads the Update folder behind it, which must
             // keep the open mode.
             openFolder(root);
             EXPECT_TRUE(QFile::link(root + u"/Update"_s, root + u"/Link"_s));
             return root + u"/Link"_s;
         },
         MakeOwnerOnlyProgramFolder, u"Update"_s, kOpen},
        {"the open folder above a program folder",
         [](const QString& root) {
             // Opens the temporary root itself and asks for a folder inside it; the empty checked
             // path makes Mode read the root, which must stay open.
             EXPECT_TRUE(QFile::setPermissions(root, kOpen));
             return root + u"/Log"_s;
         },
         MakeOwnerOnlyProgramFolder, QString(), kOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = c.prepare(dir.path());
        // Each helper must report success and leave a folder at the path, whether it created it or
        // found it.
        EXPECT_TRUE(c.make(path));
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_EQ(Mode(dir.path() + u'/' + c.checked), c.expected);
    }
}

TEST(OwnerOnlyFolders, AFileInThePlaceOfTheFolderIsNoFolder) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"Update"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // ReadOther is set so the check below can tell whether the helper changed the file's mode.
    ASSERT_TRUE(QFile::setPermissions(blocker.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadOther));
    EXPECT_FALSE(MakeOwnerOnlyProgramFolder(blocker.fileName()));
    EXPECT_TRUE(QFileInfo(blocker.fileName()).permissions() & QFileDevice::ReadOther);
}

} // namespace
