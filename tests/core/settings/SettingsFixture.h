#pragma once

#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/trello/TrelloData.h"
#include "lang/Clock.h"
#include "lang/IniDocument.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestApplication.h"

#include "lang/BuiltinLanguage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

#include <memory>

// Readable failure messages for the records.
inline void PrintTo(const TrelloCardRecord& c, std::ostream* os) {
    *os << "card " << c.id.toStdString() << " board=" << c.boardId.toStdString()
        << " title=" << c.title.toStdString() << " link=" << c.shortLink.toStdString()
        << " list=" << c.listId.toStdString() << " due=" << c.dateDue.Ms()
        << " labels=" << c.labels.join(u'|').toStdString() << " colours=";
    for (const TLabelColors color : c.colorLabels)
        *os << static_cast<int>(color) << ",";
    *os << " archived=" << c.archived;
}
inline void PrintTo(const TrelloBoardRecord& b, std::ostream* os) {
    *os << "board " << b.id.toStdString() << " " << b.title.toStdString() << " lists=" << b.lists.size()
        << " labels=" << b.labels.size() << " cards=" << b.cards.size() << " active=" << b.activeSync;
}
inline void PrintTo(const TrelloSignIn& s, std::ostream* os) {
    *os << "sign-in " << s.fullName.toStdString() << "/" << s.userName.toStdString() << "/"
        << s.userId.toStdString() << (s.token.isEmpty() ? " no token" : " token")
        << (s.tokenSecret.isEmpty() ? " no secret" : " secret");
}
// Replaces the engine's rules with these.
inline void ReplaceRules(TQVL_Rules& engine, const QList<RuleRecord>& records) {
    engine.ClearRules();
    for (const RuleRecord& record : records)
        engine.AppendRule(record);
}

inline void PrintTo(const RuleRecord& r, std::ostream* os) {
    *os << "rule " << r.uid.toStdString() << " type=" << r.type << " value=" << r.value.toStdString()
        << " triggers=" << r.triggers.size();
}

// A settings store on a file in a temporary folder, with fresh process objects, in-memory rules
// and Trello holders the test can fill, a fixed clock and the log captured.
class SettingsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The blank entries take their titles from the texts: start from a known language.
        SetAppTextsEn();
        SetLogSink([this](const QString& text) { logLines.append(text); });
        MakeFresh();
    }

    void TearDown() override {
        settings.reset();
        objects.reset();
        SetLogSink({});
    }

    // Everything as at start-up, before the file is read.
    void MakeFresh() {
        settings.reset();
        objects.reset();
        objects = std::make_unique<ScopedProcessObjects>();
        trello = std::make_unique<InMemoryTrelloStore>();
        settings = std::make_unique<TQVL_Settings>();
        settings->SetIniFile(IniPath());
        rules = RulesEngine;
        settings->SetTrelloStore(trello.get());
    }

    // Starts again from scratch and reads the file, as the next start of the program does.
    void Reload() {
        MakeFresh();
        settings->LoadMain();
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("Zorbatik.ini")); }

    void WriteIni(const QByteArray& bytes) const {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray ReadIniBytesFromDisk() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    IniDocument ReadIniDoc() const {
        IniDocument ini;
        ini.LoadFromFile(IniPath());
        return ini;
    }

    qsizetype LogCount(const QString& text) const { return logLines.count(text); }

    FakeClock clock{At(2024, 3, 5, 10, 20, 30)};
    ScopedClock clockScope{clock};
    QTemporaryDir dir;
    QStringList logLines;
    std::unique_ptr<ScopedProcessObjects> objects;
    TQVL_Rules* rules = nullptr; // the process objects' engine, the settings store's default
    std::unique_ptr<InMemoryTrelloStore> trello;
    std::unique_ptr<TQVL_Settings> settings;
};
