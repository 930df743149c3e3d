// Per-process accounting: shares, the idle row and the rows' colours.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "fake/fake_platform.h"
#include "processes/process_accounting.h"
#include "processes/share_text.h"

namespace dialvane {
namespace {

using ::testing::ElementsAre;
using testing::FakePlatform;

// A snapshot entry whose processor time is `units`, split over user and
// kernel time so that both halves are summed.
SnapshotProcess P(uint32_t pid, const std::string& name, uint64_t units) {
    SnapshotProcess p;
    p.Process = name;
    p.PID = pid;
    p.UserTime = FileTime::From(units / 3);
    p.KernelTime = FileTime::From(units - units / 3);
    return p;
}

// An idle entry whose times are not idle time (a stand-in): the idle row is
// then 100 minus the counted shares, whatever times it holds.
SnapshotProcess Idle(uint64_t units = 0) {
    return P(0, IdleProcessName, units);
}

// An idle entry carrying the processors' idle time, as Windows and /proc give it.
SnapshotProcess SystemIdle(uint64_t units) {
    SnapshotProcess p = Idle(units);
    p.CarriesIdleTime = true;
    return p;
}

// An idle entry with the system's own total time: idle over total, on one
// clock, whatever the wall clock and processor count say.
SnapshotProcess SystemIdle(uint64_t idle, uint64_t total) {
    SnapshotProcess p = SystemIdle(idle);
    p.SystemTime = total;
    return p;
}

// Row i as "name pid cell state", one string per row, easy to compare whole.
std::string Describe(const ProcessRow& r) {
    const char* state = r.Color == NewProcessColor     ? "new"
                        : r.Color == EndedProcessColor ? "ended"
                                                       : "running";
    return r.Caption + " " + r.PID + " [" + r.CPU + "] " + state;
}

class AccountingTest : public ::testing::Test {
  protected:
    FakePlatform fake;
    ProcessAccounting list{fake, fake};

    void Start(ProcessSnapshot snapshot, uint32_t ticks = 1000) {
        fake.Ticks = ticks;
        fake.Snapshots.push_back(std::move(snapshot));
        list.Start();
    }
    void Refresh(ProcessSnapshot snapshot, uint32_t ticks) {
        fake.Ticks = ticks;
        fake.Snapshots.push_back(std::move(snapshot));
        list.RefreshInfo();
    }
    void RefreshFailing(uint32_t ticks) {
        fake.Ticks = ticks;
        list.RefreshInfo();
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& r : list.Rows()) out.push_back(Describe(r));
        EXPECT_EQ(fake.Rows, list.Rows()) << "the view must show the same rows";
        return out;
    }
};

TEST_F(AccountingTest, FirstRefreshShowsEveryProcessWhiteWithEmptyCells) {
    EXPECT_EQ(list.IdleCell(), "");
    Start({Idle(5'000'000), P(4, "System", 9'000'000), P(812, "a.exe", 123)});
    EXPECT_TRUE(fake.ProcessListCreated);
    EXPECT_EQ(fake.RowUpdates, 1);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [] running", "System 4 [] running",
                                    "a.exe 812 [] running"));
    EXPECT_EQ(list.IdleCell(), "");
}

TEST_F(AccountingTest, SharesArePercentagesOfTheWholeMachine) {
    fake.Processors = 4;
    Start({Idle(0), P(4, "System", 1'000), P(10, "a.exe", 50'000), P(11, "b.exe", 0)});
    // Times on an idle entry that does not carry idle time are ignored: the
    // idle row is 100 minus the rest.
    Refresh({Idle(9'999'999), P(4, "System", 1'000), P(10, "a.exe", 2'050'000),
             P(11, "b.exe", 6'000'000)},
            2000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [80.00] running", "System 4 [] running",
                                    "a.exe 10 [5.00] running", "b.exe 11 [15.00] running"));
    EXPECT_EQ(list.IdleCell(), "80.00");
    EXPECT_EQ(fake.RowUpdates, 2);
}

TEST_F(AccountingTest, IdleRowAtRestAndBeyondFullLoad) {
    struct Case {
        uint32_t processors;
        uint64_t busy;
        const char* idle;
        const char* own;
    };
    const Case cases[] = {
        {4, 0, "100.00", ""},               // 100 - 1/4000
        {1, 0, "100.00", ""},               // 100 - 1/1000
        {1, 10'037'000, "0.00", "100.37"},  // the machine is never less than idle
        {2, 5'000'000, "75.00", "25.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busy);
        FakePlatform fake;
        fake.Processors = c.processors;
        ProcessAccounting list(fake, fake);
        fake.Ticks = 500;
        fake.Snapshots.push_back({Idle(), P(9, "x", 1000)});
        list.Start();
        fake.Ticks = 1500;
        fake.Snapshots.push_back({Idle(), P(9, "x", 1000 + c.busy)});
        list.RefreshInfo();
        EXPECT_EQ(list.IdleCell(), c.idle);
        EXPECT_EQ(list.Rows()[1].CPU, c.own);
    }
}

TEST_F(AccountingTest, IdleRowShowsTheSystemsOwnIdleTimeWhenTheSnapshotCarriesIt) {
    struct Case {
        const char* what;
        uint32_t processors;
        uint64_t idle;  // idle time over the second, all processors
        uint64_t busy;  // time counted for the one other process
        const char* idleCell;
        const char* own;
    };
    const Case cases[] = {
        {"all idle", 4, 40'000'000, 0, "100.00", ""},
        {"a fifth busy", 4, 32'000'000, 8'000'000, "80.00", "20.00"},
        // Busy with processes that lived between two refreshes: none counted.
        {"half busy, nothing counted", 2, 10'000'000, 0, "50.00", ""},
        // A fully busy second must not read as empty, which the sampler takes as idle.
        {"fully busy", 2, 0, 20'000'000, "0.00", "100.00"},
        {"fully busy, nothing counted", 1, 0, 0, "0.00", ""},
        // Counted shares beyond 100 no longer push the idle row below 0.
        {"counted beyond full", 1, 2'000'000, 10'037'000, "20.00", "100.37"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform fake;
        fake.Processors = c.processors;
        ProcessAccounting list(fake, fake);
        fake.Ticks = 500;
        fake.Snapshots.push_back({SystemIdle(7'000'000'000), P(9, "x", 1000)});
        list.Start();
        fake.Ticks = 1500;
        fake.Snapshots.push_back({SystemIdle(7'000'000'000 + c.idle), P(9, "x", 1000 + c.busy)});
        list.RefreshInfo();
        EXPECT_EQ(list.IdleCell(), c.idleCell);
        EXPECT_EQ(list.Rows()[1].CPU, c.own);
    }
}

TEST_F(AccountingTest, IdleRowIsIdleOverTheSystemsOwnTotalTimeWithinZeroToHundred) {
    struct Case {
        const char* what;
        uint32_t processors;
        uint32_t elapsedMs;  // the wall clock's interval
        uint64_t idle;       // idle time over the interval
        uint64_t total;      // the system's total time over it
        const char* idleCell;
    };
    const Case cases[] = {
        {"all idle", 2, 1000, 20'000'000, 20'000'000, "100.00"},
        {"a quarter busy", 2, 1000, 15'000'000, 20'000'000, "75.00"},
        // Idle ticks ran ahead of a coarse wall clock: that clock is not used.
        {"clock short of idle", 2, 984, 20'000'000, 20'000'000, "100.00"},
        // A resume: the wall clock counted the sleep, idle time did not.
        {"after a resume", 2, 60'000, 19'000'000, 20'000'000, "95.00"},
        // A 32-bit view of 32 of 64 processors does not skew it.
        {"processor count off", 32, 1000, 320'000'000, 640'000'000, "50.00"},
        // Idle beyond the total (counted on two readings of one clock): capped.
        {"idle beyond total", 2, 1000, 20'200'000, 20'000'000, "100.00"},
        {"fully busy", 4, 1000, 0, 40'000'000, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform fake;
        fake.Processors = c.processors;
        ProcessAccounting list(fake, fake);
        fake.Ticks = 500;
        fake.Snapshots.push_back({SystemIdle(7'000'000'000, 9'000'000'000), P(9, "x", 1000)});
        list.Start();
        fake.Ticks = 500 + c.elapsedMs;
        fake.Snapshots.push_back(
            {SystemIdle(7'000'000'000 + c.idle, 9'000'000'000 + c.total), P(9, "x", 1000)});
        list.RefreshInfo();
        EXPECT_EQ(list.IdleCell(), c.idleCell);
    }
}

TEST_F(AccountingTest, IdleRowOnTheWallClockIsCappedAtHundred) {
    // Without a total time the wall clock stands in; idle counted in 10 ms
    // ticks can run ahead of it, and "101.00" would read as a load of -1.
    fake.Processors = 2;
    Start({SystemIdle(900'000'000), P(10, "a", 0)}, 1000);
    Refresh({SystemIdle(920'200'000), P(10, "a", 0)}, 2000);
    EXPECT_EQ(list.IdleCell(), "100.00");
    // And a total that runs backwards is no total: the wall clock again.
    Refresh({SystemIdle(930'200'000, 5), P(10, "a", 0)}, 3000);
    Refresh({SystemIdle(940'200'000, 4), P(10, "a", 0)}, 4000);
    EXPECT_EQ(list.IdleCell(), "50.00");
}

TEST_F(AccountingTest, SystemIdleRowIsEmptyUntilTheFirstIntervalAndKeptOverATickWrap) {
    fake.Processors = 2;
    fake.Ticks = 1000;
    list.Start();  // the first read fails
    // The first good snapshot is the first one, also when time has passed
    // since the window was created: no interval yet, so no idle figure.
    Refresh({SystemIdle(900'000'000), P(10, "a", 0)}, 2000);
    EXPECT_EQ(list.IdleCell(), "");
    Refresh({SystemIdle(900'000'000), P(10, "a", 20'000'000)}, 3000);
    EXPECT_EQ(list.IdleCell(), "0.00");
    // The tick count wraps: the idle cell keeps its text, even at a delta of 0.
    Refresh({SystemIdle(900'000'000), P(10, "a", 40'000'000)}, 0);
    EXPECT_EQ(list.IdleCell(), "0.00");
    Refresh({SystemIdle(915'000'000), P(10, "a", 45'000'000)}, 1000);
    EXPECT_THAT(Rows(),
                ElementsAre("System Idle Process 0 [75.00] running", "a 10 [25.00] running"));
}

TEST_F(AccountingTest, IdleTimeMissingFromOneSnapshotDoesNotShowTheTimeSinceBoot) {
    fake.Processors = 2;
    Start({SystemIdle(900'000'000), P(10, "a", 0)}, 1000);
    Refresh({SystemIdle(910'000'000), P(10, "a", 10'000'000)}, 2000);
    EXPECT_EQ(list.IdleCell(), "50.00");
    // One snapshot without idle time: 100 minus the counted shares.
    Refresh({Idle(), P(10, "a", 14'000'000)}, 3000);
    EXPECT_EQ(list.IdleCell(), "80.00");
    // The next one has no previous idle time to measure from: the cell stays.
    Refresh({SystemIdle(925'000'000), P(10, "a", 20'000'000)}, 4000);
    EXPECT_EQ(list.IdleCell(), "80.00");
    Refresh({SystemIdle(940'000'000), P(10, "a", 25'000'000)}, 5000);
    EXPECT_EQ(list.IdleCell(), "75.00");
}

TEST_F(AccountingTest, NewProcessIsGreenAndEmptyThenWhiteWithItsShare) {
    Start({Idle(), P(4, "System", 0)});
    Refresh({Idle(), P(4, "System", 0), P(300, "new.exe", 77'000'000)}, 2000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [100.00] running", "System 4 [] running",
                                    "new.exe 300 [] new"));
    Refresh({Idle(), P(4, "System", 0), P(300, "new.exe", 81'000'000)}, 3000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [90.00] running", "System 4 [] running",
                                    "new.exe 300 [10.00] running"));
}

TEST_F(AccountingTest, EndedProcessesShowRedOnceThenTheirRowsGo) {
    Start({Idle(), P(10, "a", 0), P(11, "b", 0), P(12, "c", 0), P(13, "d", 0)});
    Refresh({Idle(), P(10, "a", 2'000'000), P(11, "b", 0), P(12, "c", 4'000'000), P(13, "d", 0)},
            2000);
    // a and c are gone: each keeps its last delta, over the new elapsed time.
    Refresh({Idle(), P(11, "b", 400'000), P(13, "d", 0)}, 4000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [99.50] running", "a 10 [2.50] ended",
                                    "b 11 [0.50] running", "c 12 [5.00] ended", "d 13 [] running"));
    Refresh({Idle(), P(11, "b", 400'000), P(13, "d", 0)}, 5000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [100.00] running", "b 11 [] running",
                                    "d 13 [] running"));
}

TEST_F(AccountingTest, SameIdsInAnyOrderCreateAndRemoveNothing) {
    Start({Idle(), P(10, "a", 0), P(11, "b", 0), P(12, "c", 0)});
    Refresh({Idle(), P(10, "a", 0), P(11, "b", 0), P(12, "c", 0)}, 2000);
    Refresh({Idle(), P(12, "c", 4'000'000), P(10, "a", 2'000'000), P(11, "b", 0)}, 3000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [85.00] running", "a 10 [5.00] running",
                                    "b 11 [] running", "c 12 [10.00] running"));
    Refresh({Idle(), P(11, "b", 400'000), P(12, "c", 4'000'000), P(10, "a", 2'000'000)}, 4000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [99.00] running", "a 10 [] running",
                                    "b 11 [1.00] running", "c 12 [] running"));
}

TEST_F(AccountingTest, DeltasUseTheFull64BitTimes) {
    // Kernel time's low half wraps between the two snapshots.
    SnapshotProcess before = P(20, "long.exe", 0);
    before.KernelTime = {0xFFFFF000, 7};
    before.UserTime = {0xFFFFFFFF, 0};
    SnapshotProcess after = before;
    after.KernelTime = FileTime::From(before.KernelTime.Value() + 3'000'000);
    after.UserTime = FileTime::From(before.UserTime.Value() + 1'000'000);
    ASSERT_LT(after.KernelTime.Low, before.KernelTime.Low);
    Start({Idle(), before});
    Refresh({Idle(), after}, 2000);
    EXPECT_EQ(list.Rows()[1].CPU, "10.00");
    EXPECT_EQ(list.IdleCell(), "90.00");
}

TEST_F(AccountingTest, TickCountWrapKeepsShownSharesForOneRefresh) {
    const uint32_t nearEnd = 0xFFFFFFFFu - 1499;
    Start({Idle(), P(10, "a", 0), P(11, "b", 0)}, nearEnd);
    Refresh({Idle(), P(10, "a", 4'000'000), P(11, "b", 2'000'000)}, nearEnd + 1000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [85.00] running", "a 10 [10.00] running",
                                    "b 11 [5.00] running"));
    // The count wraps: cells with a positive delta keep their text, others empty.
    Refresh({Idle(), P(10, "a", 12'000'000), P(11, "b", 2'000'000)}, 500);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [85.00] running", "a 10 [10.00] running",
                                    "b 11 [] running"));
    Refresh({Idle(), P(10, "a", 14'000'000), P(11, "b", 2'000'000)}, 1500);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [95.00] running", "a 10 [5.00] running",
                                    "b 11 [] running"));
}

TEST_F(AccountingTest, CellsUseTheUsersDecimalSeparatorReadAtCreation) {
    fake.Separator = ",";
    Start({Idle(), P(10, "a", 0)});
    fake.Separator = ".";  // read once: a later change does not reach the cells
    Refresh({Idle(), P(10, "a", 4'936'000)}, 2000);
    EXPECT_EQ(list.Rows()[1].CPU, "12,34");
    EXPECT_EQ(list.IdleCell(), "87,66");
    EXPECT_DOUBLE_EQ(ParseShare(list.IdleCell(), ","), 87.66);
    EXPECT_DOUBLE_EQ(ParseShare(list.Rows()[1].CPU, ","), 12.34);
}

TEST_F(AccountingTest, ReusedIdGetsItsOwnRowWithoutBorrowingTheOldTimes) {
    Start({Idle(), P(7, "old.exe", 90'000'000), P(8, "b", 0)});
    Refresh({Idle(), P(8, "b", 0)}, 2000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [100.00] running", "old.exe 7 [] ended",
                                    "b 8 [] running"));
    // The id comes back for a new process with a long history of its own.
    Refresh({Idle(), P(7, "new.exe", 30'000'000), P(8, "b", 2'000'000)}, 3000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [95.00] running", "b 8 [5.00] running",
                                    "new.exe 7 [] new"));
    Refresh({Idle(), P(7, "new.exe", 34'000'000), P(8, "b", 2'000'000)}, 4000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [90.00] running", "b 8 [] running",
                                    "new.exe 7 [10.00] running"));
}

TEST_F(AccountingTest, ReusedIdWhileTheOldRowIsStillShownEnded) {
    Start({Idle(), P(7, "old.exe", 0), P(8, "b", 0)});
    Refresh({Idle(), P(7, "old.exe", 4'000'000), P(8, "b", 0)}, 2000);
    Refresh({Idle(), P(8, "b", 0)}, 3000);
    // Ended and new under one key in the same list: each keeps its own figures.
    Refresh({Idle(), P(8, "b", 0), P(7, "new.exe", 500'000'000)}, 4000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [100.00] running", "b 8 [] running",
                                    "new.exe 7 [] new"));
    Refresh({Idle(), P(8, "b", 0), P(7, "new.exe", 502'000'000)}, 5000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [95.00] running", "b 8 [] running",
                                    "new.exe 7 [5.00] running"));
}

TEST_F(AccountingTest, RowZeroIsTheIdleProcessWhereverTheSystemListsIt) {
    const std::vector<std::pair<const char*, ProcessSnapshot>> cases = {
        {"no idle process (wine)", {P(1, "init", 0), P(2, "svc", 0)}},
        {"idle process not first", {P(1, "init", 0), Idle(), P(2, "svc", 0)}},
        {"idle process last", {P(1, "init", 0), P(2, "svc", 0), Idle()}},
    };
    for (const auto& [what, snapshot] : cases) {
        SCOPED_TRACE(what);
        FakePlatform fake;
        ProcessAccounting list(fake, fake);
        fake.Snapshots.push_back(snapshot);
        list.Start();
        ProcessSnapshot later = snapshot;
        later[later[0].PID == 1 ? 0 : 1] = P(1, "init", 4'000'000);
        fake.Ticks = 1000;
        fake.Snapshots.push_back(later);
        list.RefreshInfo();
        std::vector<std::string> rows;
        for (const auto& r : list.Rows()) rows.push_back(Describe(r));
        EXPECT_THAT(rows, ElementsAre("System Idle Process 0 [90.00] running",
                                      "init 1 [10.00] running", "svc 2 [] running"));
    }
}

TEST_F(AccountingTest, FailedFirstSnapshotStillGivesTheIdleRow) {
    fake.Ticks = 1000;
    list.Start();  // no snapshot queued: the read fails
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [] running"));
    EXPECT_EQ(list.IdleCell(), "");
    // The first good snapshot counts as the first: nothing shows as new.
    Refresh({Idle(), P(10, "a", 7'000'000)}, 2000);
    EXPECT_THAT(Rows(), ElementsAre("System Idle Process 0 [100.00] running", "a 10 [] running"));
    Refresh({Idle(), P(10, "a", 11'000'000)}, 3000);
    EXPECT_THAT(Rows(),
                ElementsAre("System Idle Process 0 [90.00] running", "a 10 [10.00] running"));
}

TEST_F(AccountingTest, FailedOrEmptySnapshotLaterChangesNothing) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty snapshot" : "failed snapshot");
        FakePlatform fake;
        ProcessAccounting list(fake, fake);
        fake.Ticks = 1000;
        fake.Snapshots.push_back({Idle(), P(10, "a", 0), P(11, "b", 0)});
        list.Start();
        fake.Ticks = 2000;
        fake.Snapshots.push_back({Idle(), P(10, "a", 2'000'000), P(11, "b", 0)});
        list.RefreshInfo();
        auto shown = list.Rows();

        fake.Ticks = 3000;
        if (empty) fake.Snapshots.push_back({});
        list.RefreshInfo();
        EXPECT_EQ(list.Rows(), shown) << "no process may be taken for ended";
        EXPECT_EQ(fake.RowUpdates, 3);

        // The next good snapshot measures over the whole two seconds.
        fake.Ticks = 4000;
        fake.Snapshots.push_back({Idle(), P(10, "a", 10'000'000), P(11, "b", 0)});
        list.RefreshInfo();
        EXPECT_EQ(list.Rows()[1].CPU, "10.00");
        EXPECT_EQ(list.IdleCell(), "90.00");
        EXPECT_EQ(list.Rows().size(), 3u);
    }
}

TEST_F(AccountingTest, ManyEndedEntriesGoInOneRefreshKeepingTheOrder) {
    ProcessSnapshot all{Idle()};
    for (uint32_t pid = 1; pid <= 40; ++pid) all.push_back(P(pid, "p" + std::to_string(pid), 0));
    Start(all);
    ProcessSnapshot survivors{Idle()};
    for (uint32_t pid = 1; pid <= 40; ++pid) {
        if (pid % 3 != 0) survivors.push_back(all[pid]);
    }
    Refresh(survivors, 2000);
    EXPECT_EQ(list.Rows().size(), 41u);
    Refresh(survivors, 3000);
    ASSERT_EQ(list.Rows().size(), survivors.size());
    for (size_t i = 0; i < survivors.size(); ++i) {
        EXPECT_EQ(list.Rows()[i].PID, std::to_string(survivors[i].PID));
        EXPECT_EQ(list.Rows()[i].Color, RunningProcessColor);
    }
}

}  // namespace
}  // namespace dialvane
