#include "platform/SecretStore.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Whether a secret service runs here depends on the machine; either way every call must come
// back in bounded time, and a store found unavailable stays so without waiting again.
TEST(KeychainSecretStore, AnswersInBoundedTimeWithOrWithoutAService) {
    EnsureCoreApplication();
    const int timeoutMs = 1000;
    KeychainSecretStore store(u"ZorbatikTest-"_s + QString::number(QRandomGenerator::global()->generate()),
                              timeoutMs);
    const QString name = u"probe"_s;
    QElapsedTimer elapsed;
    elapsed.start();
    const SecretStore::Status written = store.Write(name, u"value Ж"_s);
    EXPECT_LT(elapsed.elapsed(), timeoutMs + 1000);

    QString value = u"left over"_s;
    if (written == SecretStore::Status::Ok) {
        EXPECT_EQ(store.Read(name, value), SecretStore::Status::Ok);
        EXPECT_EQ(value, u"value Ж"_s);
        EXPECT_EQ(store.Remove(name), SecretStore::Status::Ok);
        EXPECT_EQ(store.Read(name, value), SecretStore::Status::NotFound);
        EXPECT_EQ(store.Remove(name), SecretStore::Status::Ok) << "removing nothing is fine";
        return;
    }
    EXPECT_EQ(written, SecretStore::Status::Unavailable);
    EXPECT_EQ(store.Read(name, value), SecretStore::Status::Unavailable);
    EXPECT_TRUE(value.isEmpty());
    if (store.KnownUnavailable()) {
        elapsed.restart();
        EXPECT_EQ(store.Write(name, u"x"_s), SecretStore::Status::Unavailable);
        EXPECT_LT(elapsed.elapsed(), 100);
    }
}

} // namespace
