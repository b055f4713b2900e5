/*
 * Tests for the app-data path helpers, run against a temporary folder set as the root in SetUp and
 * cleared in TearDown. AppDataPath joins the root with up to two sub-folders, and each result ends
 * in a slash. AppStatePath goes under the root's "state/" folder while a root is set. With no
 * root, it follows XDG_STATE_HOME when that is absolute and otherwise falls back to the home
 * folder's ".local/state/".
 */
#include "core/folders/AppPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

class AppPathsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        SetAppDataRoot(home_.path());
    }
    // Clears the root so no later test inherits this temporary folder.
    void TearDown() override { SetAppDataRoot(QString()); }

    // Ends in a slash, just as AppDataPath() with no sub-folder does.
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
    SetAppDataRoot(Root());
    EXPECT_EQ(AppDataPath(QStringLiteral("Zorbatik")), Root() + QStringLiteral("Zorbatik/"));
}

TEST_F(AppPathsTest, StateFolderFollowsTheRootOrTheXdgRule) {
    EXPECT_EQ(AppStatePath(QStringLiteral("Zorbatik"), QStringLiteral("Log")),
              Root() + QStringLiteral("state/Zorbatik/Log/"));

    SetAppDataRoot(QString());
    // isNull tells "unset" apart from "set but empty", so the test can give back exactly what it
    // found.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/srv/state");
    EXPECT_EQ(AppStatePath(QStringLiteral("Zorbatik")), QStringLiteral("/srv/state/Zorbatik/"));
    // A relative setting is ignored, as the rule says.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(AppStatePath(), QDir::homePath() + QStringLiteral("/.local/state/"));
    if (saved.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", saved);
}

} // namespace
