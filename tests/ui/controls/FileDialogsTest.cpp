#include "ui/controls/FileDialogs.h"

#include "tests/support/TestGuiApplication.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the save dialog showed when it opened.
struct Shown {
    QString folder;
    QString name;
};

// Opens the save dialog and, once it shows, notes its folder and name, lets `type` change the
// name field and presses Enter in it.
QString AskAndEnter(const QString& name, Shown& shown, const std::function<void(QLineEdit*)>& type = {}) {
    QTimer::singleShot(0, [&shown, type] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* field = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        shown = {QDir(dialog->directory()).absolutePath(), field ? field->text() : QString()};
        if (field && type)
            type(field);
        QTest::keyClick(field ? static_cast<QWidget*>(field) : dialog, Qt::Key_Return);
    });
    return AskSaveFileName(nullptr, u"Excel files|*.xlsx"_s, u"xlsx"_s, name);
}

// Save dialogs open in the documents folder first, then in the folder last saved to, with the
// suggested name filled in so that Enter saves.
TEST(FileDialogsTest, SaveDialogsStartInDocumentsThenInTheLastFolderWithTheNameFilledIn) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString documents = dir.filePath(u"Docs"_s);
    const QString other = dir.filePath(u"Other"_s);
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(other));
    {
        QFile dirs(dir.filePath(u"user-dirs.dirs"_s));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    }
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());

    const QString name = SuggestedFileName(
        {u"Spent time"_s, PeriodForFileName(QDate(2024, 3, 1), QDate(2024, 3, 31))}, u"xlsx"_s);
    EXPECT_EQ(name, u"Spent time 2024-03-01 - 2024-03-31.xlsx"_s);
    Shown shown;
    EXPECT_EQ(AskAndEnter(name, shown), QDir(documents).filePath(name));
    EXPECT_EQ(shown.folder, documents);
    EXPECT_EQ(shown.name, name);

    EXPECT_EQ(
        AskAndEnter(u"b.xlsx"_s, shown, [&](QLineEdit* field) { field->setText(other + u"/c.xlsx"_s); }),
        other + u"/c.xlsx"_s);
    EXPECT_EQ(shown.folder, documents);

    AskAndEnter(u"d.xlsx"_s, shown);
    EXPECT_EQ(shown.folder, other) << "the folder last saved to";

    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A title never leads the file elsewhere: separators and characters that file systems refuse
// become "_", and leading dots go.
TEST(FileDialogsTest, SuggestedNamesStayInTheFolder) {
    const struct {
        QStringList parts;
        QString expected;
    } cases[] = {
        {{u"Tasks report"_s, u"2024-03-05"_s}, u"Tasks report 2024-03-05.xlsx"_s},
        {{u"../../etc/passwd"_s}, u"_.._etc_passwd.xlsx"_s},
        {{u"a:b*c?\"d<e>f|g\\h"_s}, u"a_b_c__d_e_f_g_h.xlsx"_s},
        {{u"..."_s}, QString()},
        {{QString(), u"  "_s}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestedFileName(c.parts, u"xlsx"_s), c.expected) << c.parts.join(u'|').toStdString();
}

} // namespace
