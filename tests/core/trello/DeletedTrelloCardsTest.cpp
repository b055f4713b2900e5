/*
 * Checks that removing tasks linked to Trello cards adds the card links to the exclusion list,
 * both on an explicit delete and in the database service, and that the list survives saving and
 * reloading the settings. SetUp points the global Settings at the fixture's object, routes save
 * requests to it and opens a task database in the test directory. TearDown removes these global
 * hooks before the base fixture tears down.
 */
#include "core/settings/SaveSettingsKind.h"
#include "core/tasks/TaskSettings.h"

#include "tests/core/settings/SettingsFixture.h"

using namespace Qt::StringLiterals;

namespace {

// A deleted task's card stays excluded, so the next board scan does not bring the task back:
// through the settings file into the next start.
class DeletedTrelloCardsTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        Settings = settings.get();
        // Each save request is handed to the fixture's settings object, so saves caused by
        // deletions reach the settings that are written later.
        SetSettingsSaveHandler([this](TSaveSettings kind) { settings->AddTask(kind); });
        TaskStore->SetDatabase(dir.filePath(u"zb_Tasks.xml"_s), false);
        TaskStore->LoadDatabase();
    }

    void TearDown() override {
        // Cleared first because the handler captures this fixture, which is about to be torn down.
        SetSettingsSaveHandler({});
        Settings = nullptr;
        SettingsFixture::TearDown();
    }

    TZB_Task* AddTask(const QString& title, const QString& link) {
        TZB_TaskSettings request;
        request.Title = title;
        request.Link = link;
        return TaskStore->CreateNewTask(request);
    }

    QStringList ExcludedAfterSaveAndNextStart() {
        // Saving and then reloading stands in for the next start, so the returned list shows what
        // persisted.
        EXPECT_TRUE(settings->SaveIt());
        Reload();
        return trello->mirror.excludedCards;
    }
};

TEST_F(DeletedTrelloCardsTest, DeletingALinkedTaskExcludesItsCard) {
    TZB_Task* card = AddTask(u"Card"_s, u"https://trello.com/c/AbC123"_s);
    // The same path on another host is not a Trello link, so deleting it adds nothing to the list.
    TZB_Task* plain = AddTask(u"Plain"_s, u"https://example.com/c/AbC123"_s);
    ASSERT_EQ(card->fLinkType, lnk_Trello);

    TaskStore->DeleteTasks({card, plain});

    EXPECT_EQ(trello->mirror.excludedCards, QStringList{u"https://trello.com/c/AbC123"_s});
    EXPECT_EQ(ExcludedAfterSaveAndNextStart(), QStringList{u"https://trello.com/c/AbC123"_s});
}

TEST_F(DeletedTrelloCardsTest, DatabaseServiceExcludesTheCardsOfTheTasksItRemoves) {
    trello->AddTaskToEx(u"https://trello.com/c/Earlier"_s);
    TZB_Task* old = AddTask(u"Old card"_s, u"https://trello.com/c/Old1"_s);
    // A completed task with a past completion date, which the service removes here, while the open
    // task stays.
    old->fCompleted = true;
    old->fDT_Completed = At(2023, 1, 1);
    TZB_Task* open = AddTask(u"Open card"_s, u"https://trello.com/c/Open1"_s);
    ASSERT_NE(open, nullptr);

    TaskStore->RunDBService();

    EXPECT_EQ(TaskStore->GetTaskByUID(open->fUID), open);
    // The entry that was excluded earlier stays first, and the removed task's card is appended
    // after it.
    const QStringList expected{u"https://trello.com/c/Earlier"_s, u"https://trello.com/c/Old1"_s};
    EXPECT_EQ(trello->mirror.excludedCards, expected);
    EXPECT_EQ(ExcludedAfterSaveAndNextStart(), expected);
}

} // namespace
