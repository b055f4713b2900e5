/*
 * Checks that AppDataPath builds folder paths under a chosen root. Each test points the root at a
 * fresh temporary folder and resets it afterwards, so no test sees another's root.
 */
#include "core/AppPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class AppPathsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        SetAppDataRoot(home_.path());
    }
    // The root is reset to empty so later tests do not use the temporary folder, which is removed
    // along with home_.
    void TearDown() override { SetAppDataRoot(QString()); }

    QString Root() const { return home_.path() + u'/'; }

    QTemporaryDir home_;
};

TEST_F(AppPathsTest, SubFoldersEndInSlash) {
    EXPECT_EQ(AppDataPath(), Root());
    EXPECT_EQ(AppDataPath(QStringLiteral("Zorbatik")), Root() + QStringLiteral("Zorbatik/"));
    EXPECT_EQ(AppDataPath(QStringLiteral("Zorbatik"), QStringLiteral("Backup")),
              Root() + QStringLiteral("Zorbatik/Backup/"));
    // A second sub-folder without a first is ignored.
    EXPECT_EQ(AppDataPath(QString(), QStringLiteral("Backup")), Root());
}

TEST_F(AppPathsTest, RootGivenWithSlashIsNotDoubled) {
    // Root() already ends in a slash, so the joined path must not contain two.
    SetAppDataRoot(Root());
    EXPECT_EQ(AppDataPath(QStringLiteral("Zorbatik")), Root() + QStringLiteral("Zorbatik/"));
}

} // namespace
