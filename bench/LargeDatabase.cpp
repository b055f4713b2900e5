/*
 * Generates a large task database from a seeded Mersenne Twister, so the same options give the
 * same file. Generator first splits the attempt count over the tasks, then fills each task with
 * random titles, ids, flags, notes, check lists and attempts. It serializes each task with the
 * store's own writers into one TaskTable row and saves the table once at the end.
 * WriteLargeDatabaseInChild runs the same work in a forked process and reports only its exit
 * status.
 */
#include "bench/LargeDatabase.h"

#include "core/database/TaskTable.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/text/DateStamp.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Client, category and group ids are drawn from 1 up to these counts.
constexpr int ClientCount = 40;
constexpr int CategoryCount = 15;
constexpr int GroupCount = 6;

const QStringList& LatinWords() {
    static const QStringList words = {
        u"Prepare"_s,    u"report"_s, u"for"_s,    u"client"_s,    u"meeting"_s,   u"review"_s,   u"design"_s,
        u"invoice"_s,    u"fix"_s,    u"bug"_s,    u"in"_s,        u"login"_s,     u"page"_s,     u"call"_s,
        u"with"_s,       u"team"_s,   u"update"_s, u"website"_s,   u"draft"_s,     u"contract"_s, u"plan"_s,
        u"sprint"_s,     u"budget"_s, u"Q3"_s,     u"analytics"_s, u"migration"_s, u"server"_s,   u"backup"_s,
        u"onboarding"_s, u"API"_s,    u"mobile"_s, u"release"_s,   u"notes"_s,     u"support"_s,  u"ticket"_s,
    };
    return words;
}

const QStringList& CyrillicWords() {
    static const QStringList words = [] {
        QStringList list;
        for (const char* word :
             {"Подготовить", "отчёт",    "для",     "клиента", "встреча", "с",           "командой",
              "исправить",   "ошибку",   "в",       "модуле",  "оплаты",  "согласовать", "договор",
              "обновить",    "сайт",     "план",    "работ",   "на",      "неделю",      "бюджет",
              "проекта",     "написать", "статью",  "созвон",  "по",      "задачам",     "макет",
              "главной",     "страницы", "перенос", "сервера", "счёт",    "поддержка",   "релиз"})
            list.append(QString::fromUtf8(word));
        return list;
    }();
    return words;
}

class Generator {
public:
    // The seed alone fixes every draw, as long as the calls on random_ come in the same order.
    explicit Generator(const LargeDatabaseOptions& options) : options_(options), random_(options.seed) {}

    LargeDatabaseSummary Write(const QString& folder) {
        QDir().mkpath(folder);
        const std::vector<int> counts = AttemptCounts();
        TaskTable table;
        QSet<QString> uids;
        for (int i = 0; i < options_.taskCount; ++i) {
            TZB_Task task;
            FillTask(task, counts[static_cast<size_t>(i)], i);
            // A UID already taken keeps its first 17 characters and gets four random digits in
            // place of the rest, until it is new.
            while (uids.contains(task.fUID))
                task.fUID = task.fUID.left(17) + u"%1"_s.arg(Uniform(0, 9999), 4, 10, QLatin1Char('0'));
            uids.insert(task.fUID);
            TaskRow row(task.fUID);
            row.SetMemo(task.fMS_Memo);
            row.SetSData(TZB_Main::WriteTaskSDataToStream(task));
            row.SetAttData(TZB_Main::WriteTaskAttToStream(task, false));
            table.AppendRow(std::move(row));
        }
        LargeDatabaseSummary summary;
        summary.path = folder + u"/zb_Tasks.xml"_s;
        summary.tasks = options_.taskCount;
        summary.attempts = options_.attemptCount;
        // An empty path marks a failed save; the child process turns that into exit code 1.
        if (!table.Save(summary.path))
            summary.path.clear();
        return summary;
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }

    // Few tasks take most of the time: a long-tailed spread summing to the attempt count.
    std::vector<int> AttemptCounts() {
        // A lognormal with sigma 1.3 has its median at weight 1 and a long tail, so a few tasks
        // get many times the usual share.
        std::lognormal_distribution<double> weight(0.0, 1.3);
        std::vector<double> weights(static_cast<size_t>(options_.taskCount));
        double sum = 0;
        for (double& w : weights)
            sum += (w = weight(random_));
        std::vector<int> counts(weights.size());
        int given = 0;
        for (size_t i = 0; i < weights.size(); ++i)
            given += counts[i] = static_cast<int>(std::floor(weights[i] / sum * options_.attemptCount));
        // The floors lose less than one attempt per task, and this loop hands the remainder out
        // one by one from the first task on. For example, weights 1, 1 and 1 over 10 attempts
        // floor to 3, 3 and 3, and the first task ends with 4.
        for (size_t i = 0; given < options_.attemptCount; i = (i + 1) % counts.size(), ++given)
            ++counts[i];
        return counts;
    }

    QString Title() {
        // About 40 percent of titles are Cyrillic; each title has 3 to 9 words, drawn with
        // repetition.
        const QStringList& words = Chance(40) ? CyrillicWords() : LatinWords();
        const int count = Uniform(3, 9);
        QString title;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                title += u' ';
            title += words[Uniform(0, static_cast<int>(words.size()) - 1)];
        }
        return title;
    }

    static QString FixedId(QStringView kind, int number) {
        // Kind CLG and number 7 give CLG201501010000000007.
        return kind.toString() + u"20150101000000"_s + u"%1"_s.arg(number, 4, 10, QLatin1Char('0'));
    }

    DateTime RandomBetween(DateTime from, DateTime to) {
        // A reversed range yields zero seconds, so the result is then `from`.
        const std::int64_t seconds = std::max<std::int64_t>(0, SecondsBetween(from, to));
        return from.AddSeconds(std::uniform_int_distribution<std::int64_t>(0, seconds)(random_));
    }

    void FillTask(TZB_Task& task, int attemptCount, int index) {
        const DateTime end = options_.end;
        const DateTime start = end.AddDays(-365LL * options_.years);
        // A few long-running tasks are still worked on, today included.
        const bool ongoing = index % 1000 == 0;
        DateTime created = RandomBetween(start, end.AddDays(ongoing ? -30 : -1));
        DateTime lastWork = ongoing ? end : created.AddDays(Uniform(1, 400));
        if (lastWork > end) {
            // Moved back rather than cut short, so the last weeks are no busier than the rest.
            created = created.AddSeconds(SecondsBetween(lastWork, end));
            lastWork = end;
        }

        task.fDT_Created = created;
        // The suffix is the index modulo 10,000 in four digits, so a UID repeats only when two
        // tasks share both the stamp and that suffix, which needs more than 10,000 tasks.
        task.fUID = u"TSK"_s + DateTimeToStamp(created) + u"%1"_s.arg(index % 10000, 4, 10, QLatin1Char('0'));
        task.fTitle = Title();
        task.fClient = Chance(20) ? u"CLG0"_s : FixedId(u"CLG", Uniform(1, ClientCount));
        task.fCategory = Chance(30) ? u"CTG0"_s : FixedId(u"CTG", Uniform(1, CategoryCount));
        task.fGroupID = Chance(60) ? QString() : FixedId(u"GRP", Uniform(1, GroupCount));
        task.fImportant = Chance(10);
        task.fDontStopOnIdle = Chance(5);
        // 15 percent of tasks get an issue link; of the rest, 5 percent get a card link, about
        // 4.25 percent in all.
        if (Chance(15))
            task.fLink = u"https://example.com/issue/%1"_s.arg(Uniform(1, 99999));
        else if (Chance(5))
            task.fLink = u"https://trello.com/c/%1"_s.arg(Uniform(10000000, 99999999));
        if (Chance(10))
            task.fTimeLimit = Uniform(1, 10) * 60;
        if (Chance(30)) {
            QString flags(30, u'0');
            // Both draws may land on the same place, which leaves only one flag set.
            flags[Uniform(0, 29)] = u'1';
            flags[Uniform(0, 29)] = u'1';
            task.LabelColor_SimpleFromStr(flags);
        }
        if (Chance(options_.notePercent)) {
            // The note is stored as its editor wrote it: compressed, so close to random bytes.
            QByteArray note(Uniform(1024, 6 * 1024), Qt::Uninitialized);
            for (char& c : note)
                c = static_cast<char>(Uniform(0, 255));
            task.fMS_Memo = note;
            task.fHaveMemo = true;
            task.fDescription = Title().left(100);
        }
        if (Chance(options_.checkListPercent))
            AddCheckLists(task);

        AddAttempts(task, attemptCount, created, lastWork);
        // The first attempt of an ongoing task is moved to between 08:00 and 15:00 of the end day.
        if (ongoing && !task.fAttempts.empty())
            task.fAttempts.front()->dtBegin = end.StartOfDay().AddSeconds(Uniform(8 * 3600, 15 * 3600));
        // A task is completed only when its last work lies more than 30 days before the end, and
        // then 85 percent of the time. Otherwise 10 percent get a planned finish at 18:00 on a day
        // from 10 days before the end to 30 days after.
        if (!ongoing && lastWork < end.AddDays(-30) && Chance(85)) {
            task.fDT_Completed = task.GetDTCompleted();
            task.fCompleted = true;
        } else if (Chance(10)) {
            task.fPlanToComplete = end.AddDays(Uniform(-10, 30)).StartOfDay().AddMinutes(18 * 60);
        }
    }

    void AddCheckLists(TZB_Task& task) {
        // One to three lists of 2 to 10 items each, with each item checked half the time.
        const int lists = Uniform(1, 3);
        for (int l = 0; l < lists; ++l) {
            auto list = std::make_unique<TZB_CheckList>();
            list->SetTitle(Title());
            const int items = Uniform(2, 10);
            for (int i = 0; i < items; ++i) {
                auto item = std::make_unique<TZB_CheckItem>();
                item->SetTitle(Title());
                item->IsChecked = Chance(50);
                list->Items.push_back(std::move(item));
            }
            task.fCheckLists.push_back(std::move(list));
        }
    }

    void AddAttempts(TZB_Task& task, int count, DateTime from, DateTime to) {
        // Half a million runs in ten years make some 137 a day: short switches between tasks,
        // about seven hours of work a day in all.
        std::exponential_distribution<double> minutes(1.0 / 3.0);
        // The mean draw is 3 minutes; it is turned into seconds and held between 2 seconds and 4
        // hours.
        task.fAttempts.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto attempt = std::make_unique<TZB_Attempt>();
            attempt->dtBegin = RandomBetween(from, to);
            attempt->iAllSec = std::clamp(static_cast<int>(minutes(random_) * 60), 2, 4 * 3600);
            // About 5 percent of attempts look edited later: modified up to 3 days after the
            // begin, with a default begin 5 minutes earlier and 2 minutes more.
            if (Chance(5)) {
                attempt->SetModifiedAt(attempt->dtBegin.AddDays(Uniform(0, 3)));
                attempt->SetDefBegin(attempt->dtBegin.AddSeconds(-300));
                attempt->SetDefSeconds(attempt->iAllSec + 120);
            }
            attempt->bDeleted = Chance(1);
            attempt->bManualAdd = Chance(3);
            task.fAttempts.push_back(std::move(attempt));
        }
        task.UpdateDataFromAtt();
    }

    LargeDatabaseOptions options_;
    std::mt19937 random_;
};

} // namespace

LargeDatabaseSummary WriteLargeDatabase(const QString& folder, const LargeDatabaseOptions& options) {
    return Generator(options).Write(folder);
}

bool WriteLargeDatabaseInChild(const QString& folder, const LargeDatabaseOptions& options) {
    const pid_t child = fork();
    // The child leaves with _exit, so the parent's static destructors and atexit handlers do not
    // run in it; exit code 0 means the file was saved.
    if (child == 0)
        _exit(WriteLargeDatabase(folder, options).path.isEmpty() ? 1 : 0);
    int status = 0;
    // The write counts as failed when fork or waitpid fails, when the child ends by a signal, or
    // when it exits with a code other than 0.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not write the large database\n");
        return false;
    }
    return true;
}
