/*
 * Tests that ReadTrelloConsumerSecret hands the consumer secret to a callback. With a fake store
 * installed, the callback waits until the store answers, then gets the stored secret or an empty
 * string. With no store installed, it gets an empty string before the call returns.
 */
#include "core/trello/TrelloConsumer.h"

#include "core/settings/SecretStore.h"
#include "tests/support/FakeSecretStore.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(TrelloConsumerTest, SecretComesFromTheSecretServiceOrIsEmpty) {
    struct Case {
        const char* name;
        bool stored;
        bool available;
        QString expected;
    };
    const Case cases[] = {
        {"Stored", true, true, u"s3cret"_s},
        {"NotStored", false, true, QString()},
        {"NoServiceAnswers", true, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretStore secrets;
        secrets.available = c.available;
        if (c.stored)
            secrets.secrets.insert(TrelloConsumerSecretName(), u"s3cret"_s);
        SetSecretStore(&secrets);
        std::optional<QString> got;
        ReadTrelloConsumerSecret([&got](const QString& secret) { got = secret; });
        // The answer comes later, as a real service gives it.
        EXPECT_FALSE(got.has_value());
        secrets.AnswerAll();
        // The global store is reset before the asserts, so a failing ASSERT cannot leave a pointer
        // to this loop's local fake installed for later tests.
        SetSecretStore(nullptr);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
}

TEST(TrelloConsumerTest, WithoutASecretServiceTheAnswerIsEmptyAtOnce) {
    SetSecretStore(nullptr);
    std::optional<QString> got;
    ReadTrelloConsumerSecret([&got](const QString& secret) { got = secret; });
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->isEmpty());
}

} // namespace
