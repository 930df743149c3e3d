// Decoding native process snapshots, well-formed and malformed.

#include "processes/nt_snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dialvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Stands in for the ANSI code-page round trip of a Western-European system:
// Latin-1 survives, everything else becomes '?'.
std::string Latin1RoundTrip(const std::u16string& name) {
    std::string out;
    for (char16_t c : name) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x100) {
            // Two UTF-8 bytes carry the eight bits: the upper two go into the first byte, the
            // lower six into the second. For U+00E9 that is 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
            // 0xA9, the bytes the test of names expects.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += '?';
        }
    }
    return out;
}

// What one record is to contain. The times default to zero, so tests that look only at names give
// just the id and the name.
struct Entry {
    uint32_t Pid;
    std::u16string Name;
    uint64_t Create = 0, User = 0, Kernel = 0;
};

// Lays out a chain of process records the way the system does: each record,
// its name text right behind it, 8-byte aligned, linked by NextEntryDelta.
class ChainBuilder {
  public:
    explicit ChainBuilder(NtLayout layout) : layout_(layout) {}

    ChainBuilder& Add(Entry e) {
        entries_.push_back(std::move(e));
        return *this;
    }

    // The base is the address at which the chain is said to lie, and it goes into the name
    // pointers only. The bytes themselves may be stored anywhere, which lets one test program
    // build chains of both layouts.
    std::vector<uint8_t> Build(uint64_t base) const {
        const bool b32 = layout_ == NtLayout::Bits32;
        // The fixed part of a record, in front of the name text.
        const size_t header = b32 ? 184 : 256;
        std::vector<uint8_t> out;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            size_t start = out.size();
            size_t nameBytes = e.Name.size() * 2;
            // Rounds up to the next multiple of 8. "System" takes 12 bytes, so in the 32-bit
            // layout 184 + 12 + 7 = 203 is cut to 200, and in the 64-bit layout 256 + 12 + 7 = 275
            // to 272.
            size_t size = (header + nameBytes + 7) & ~size_t(7);
            // The filler stays in the padding behind the name, so a decoder that reads past the
            // name's length picks up garbage instead of harmless zeros.
            out.resize(start + size, 0xCC);
            // Taken after the resize, which may move the storage and would leave an earlier
            // pointer dangling.
            uint8_t* p = out.data() + start;
            std::memset(p, 0, header);
            // The link counts from the start of this record, not from the start of the buffer.
            // Zero in the last record ends the chain.
            Put32(p, i + 1 < entries_.size() ? uint32_t(size) : 0);
            Put64(p + 32, e.Create);
            Put64(p + 40, e.User);
            Put64(p + 48, e.Kernel);
            // Length and capacity of the name, both in bytes and not in UTF-16 units.
            Put16(p + 56, uint16_t(nameBytes));
            Put16(p + 58, uint16_t(nameBytes));
            uint64_t nameAddress = base + start + header;
            if (b32) {
                Put32(p + 60, uint32_t(nameAddress));
                Put32(p + 68, e.Pid);
                Put32(p + 72, 4);  // parent id: must not be taken for the id
            } else {
                // The pointer takes eight bytes and is aligned to eight, which leaves bytes 60 to
                // 63 empty and moves the id from 68 to 80 and the parent id from 72 to 88.
                Put64(p + 64, nameAddress);
                Put64(p + 80, e.Pid);
                Put64(p + 88, 4);
            }
            // No terminating zero is written: only the length tells where the name ends.
            std::memcpy(p + header, e.Name.data(), nameBytes);
        }
        return out;
    }

    // The three writers copy bytes, so the target needs no alignment. They are public and static
    // because the damage cases below use them on finished buffers.
    static void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
    static void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
    static void Put64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

  private:
    NtLayout layout_;
    std::vector<Entry> entries_;
};

constexpr uint64_t kBase32 = 0x00A40000;
// Lies above 4 GiB, so a decoder that cuts a 64-bit address to 32 bits loses the name.
constexpr uint64_t kBase64 = 0x000001F4C3A20000;

// Building and decoding must use the same base, or all the name pointers would seem to lie outside
// the buffer.
uint64_t BaseFor(NtLayout layout) {
    return layout == NtLayout::Bits32 ? kBase32 : kBase64;
}

// Has to agree with the offsets Build writes, as the damage cases use it to overwrite the name
// pointer.
size_t NameFieldOffset(NtLayout layout) {
    return layout == NtLayout::Bits32 ? 60 : 64;
}

ProcessSnapshot Decode(const std::vector<uint8_t>& bytes, NtLayout layout) {
    // An exact-size heap copy, so that any read past the end trips the sanitizer.
    auto copy = std::make_unique<uint8_t[]>(bytes.size() ? bytes.size() : 1);
    // The copy does not lie at the base address, so the names come out right only if the decoder
    // turns each pointer into an offset from the base; following the pointer itself would read
    // foreign memory. An empty input still gets one byte of storage but is passed on with size 0.
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    ProcessSnapshot out;
    DecodeProcessChain(copy.get(), bytes.size(), BaseFor(layout), layout, Latin1RoundTrip, out);
    return out;
}

std::vector<std::string> Names(const ProcessSnapshot& ps) {
    std::vector<std::string> names;
    for (const auto& p : ps) names.push_back(p.Process);
    return names;
}

// Each test of this fixture runs once per layout and takes the layout from the parameter.
class DecodeTest : public ::testing::TestWithParam<NtLayout> {
  protected:
    NtLayout layout = GetParam();
    ChainBuilder Three() const {
        ChainBuilder b(layout);
        // The two halves of the larger times differ, so that a swap of high and low half shows.
        // The record calls the idle process just "Idle"; the longer name expected in the tests is
        // put there by the decoder.
        b.Add({0, u"Idle", 0, 0, 0x123456789ULL})
            .Add({4, u"System", 1, 2, 3})
            .Add({1234, u"explorer.exe", 0x01D9000011112222ULL, 0x0000000500000007ULL,
                  0x00000001FFFFFFFFULL});
        return b;
    }
};

TEST_P(DecodeTest, CopiesEveryEntryInOrderAndNamesTheIdleProcess) {
    ProcessSnapshot ps = Decode(Three().Build(BaseFor(layout)), layout);
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_THAT(Names(ps), ElementsAre("System Idle Process", "System", "explorer.exe"));
    EXPECT_EQ(ps[0].PID, 0u);
    EXPECT_EQ(ps[0].KernelTime.Value(), 0x123456789ULL);
    EXPECT_EQ(ps[2].PID, 1234u);
    // FileTime lists the low half first: 0x01D9000011112222 becomes {0x11112222, 0x01D90000}.
    EXPECT_EQ(ps[2].CreateTime, (FileTime{0x11112222, 0x01D90000}));
    EXPECT_EQ(ps[2].UserTime, (FileTime{7, 5}));
    EXPECT_EQ(ps[2].KernelTime, (FileTime{0xFFFFFFFF, 1}));
    EXPECT_EQ(ps[1].CreateTime.Value(), 1u);
    EXPECT_EQ(ps[1].UserTime.Value(), 2u);
    EXPECT_EQ(ps[1].KernelTime.Value(), 3u);
    // Only the idle process's times are the processors' idle time.
    EXPECT_TRUE(ps[0].CarriesIdleTime);
    EXPECT_FALSE(ps[1].CarriesIdleTime);
    EXPECT_FALSE(ps[2].CarriesIdleTime);
}

TEST_P(DecodeTest, SingleEntryWithoutSuccessor) {
    auto bytes = ChainBuilder(layout).Add({77, u"a.exe"}).Build(BaseFor(layout));
    EXPECT_THAT(Names(Decode(bytes, layout)), ElementsAre("a.exe"));
}

TEST_P(DecodeTest, NameOutsideTheCodePageIsReplacedAsciiIsKept) {
    auto bytes = ChainBuilder(layout)
                     .Add({8, u"caf\u00e9.exe"})
                     .Add({9, u"\u8bb0\u4e8b\u672c.exe"})
                     .Add({10, u"notepad.exe"})
                     .Build(BaseFor(layout));
    EXPECT_THAT(Names(Decode(bytes, layout)),
                ElementsAre("caf\xc3\xa9.exe", "???.exe", "notepad.exe"));
}

// Damage to a link or a cut ends the decoding but keeps the entries before it. Damage to a name
// costs only that name: the entry stays with an empty one and the chain goes on to "explorer.exe".
TEST_P(DecodeTest, MalformedBuffersGiveTheEntriesDecodedSoFar) {
    const auto good = Three().Build(BaseFor(layout));
    uint32_t first;
    // The link of the first record is also the offset of the second, so data() + first is where
    // the second record is damaged. With the name "Idle" it is 192 in the 32-bit layout and 264 in
    // the 64-bit one.
    std::memcpy(&first, good.data(), 4);
    const size_t nameField = NameFieldOffset(layout);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"cut inside the second entry",
         [&](auto& b) { b.resize(first + 40); },
         {"System Idle Process"}},
        {"cut right after the first entry's header",
         [&](auto& b) { b.resize(first); },
         {"System Idle Process"}},
        {"smaller than one record", [&](auto& b) { b.resize(20); }, {}},
        {"empty", [&](auto& b) { b.clear(); }, {}},
        {"next entry beyond the end",
         [&](auto& b) { ChainBuilder::Put32(b.data(), uint32_t(b.size() + 4096)); },
         {"System Idle Process"}},
        {"next entry exactly at the end",
         [&](auto& b) { ChainBuilder::Put32(b.data(), uint32_t(b.size())); },
         {"System Idle Process"}},
        {"next entry near 4 GiB",
         [&](auto& b) { ChainBuilder::Put32(b.data(), 0xFFFFFFF0u); },
         {"System Idle Process"}},
        {"name pointer past the end",
         [&](auto& b) {
             // The address one past the last byte: the smallest one that is wrong even for the
             // first byte of the name.
             if (layout == NtLayout::Bits32)
                 ChainBuilder::Put32(b.data() + first + nameField, uint32_t(kBase32 + b.size()));
             else
                 ChainBuilder::Put64(b.data() + first + nameField, kBase64 + b.size());
         },
         {"System Idle Process", "", "explorer.exe"}},
        {"name pointer below the buffer",
         [&](auto& b) {
             // Eight bytes below the base. Taken as an unsigned offset this wraps to a huge
             // number, which must not pass as a place in the buffer.
             if (layout == NtLayout::Bits32)
                 ChainBuilder::Put32(b.data() + first + nameField, uint32_t(kBase32 - 8));
             else
                 ChainBuilder::Put64(b.data() + first + nameField, kBase64 - 8);
         },
         {"System Idle Process", "", "explorer.exe"}},
        {"name running over the end",
         [&](auto& b) {
             // Starts four bytes before the end, so the pointer itself is good, but the 12 bytes
             // of "System" reach 8 bytes too far. Start and length have to be tested together.
             uint64_t near = BaseFor(layout) + b.size() - 4;
             if (layout == NtLayout::Bits32)
                 ChainBuilder::Put32(b.data() + first + nameField, uint32_t(near));
             else
                 ChainBuilder::Put64(b.data() + first + nameField, near);
         },
         {"System Idle Process", "", "explorer.exe"}},
        {"odd name length drops the half unit",
         [&](auto& b) { ChainBuilder::Put16(b.data() + first + 56, 11); },
         {"System Idle Process", "Syste", "explorer.exe"}},
    };
    // Each case damages a fresh copy, so the damages do not add up. In the last one a length of 11
    // bytes holds five whole units, which gives "Syste".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        c.damage(bytes);
        EXPECT_THAT(Names(Decode(bytes, layout)), ElementsAreArray(c.names));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DecodeTest, ::testing::Values(NtLayout::Bits32, NtLayout::Bits64),
                         [](const auto& info) {
                             // The name becomes part of the test's name, where only letters,
                             // digits and underscores are allowed.
                             return info.param == NtLayout::Bits32 ? "Bits32" : "Bits64";
                         });

// The query as the system answers it: too small a buffer gets
// STATUS_INFO_LENGTH_MISMATCH, a large enough one the chain, written at the
// buffer's own address as the system does.
struct FakeQuery {
    // The length the fake insists on, which need not be the size of the chain. A few short records
    // can so stand for a snapshot of 300000 bytes.
    size_t needed = 0;
    ChainBuilder chain{sizeof(void*) == 4 ? NtLayout::Bits32 : NtLayout::Bits64};
    std::vector<uint32_t> lengths{};
    std::vector<int32_t> classes{};

    int32_t operator()(int32_t infoClass, void* buffer, uint32_t length, uint32_t* returned) {
        // Class and length are noted before the answer is decided, so refused queries appear in
        // the lists too.
        classes.push_back(infoClass);
        lengths.push_back(length);
        *returned = uint32_t(needed);
        if (length < needed) return STATUS_INFO_LENGTH_MISMATCH;
        // The chain is built anew for each accepted query, because its name pointers depend on the
        // buffer's address. The copy below goes by the chain's size, not by the given length, so
        // the chain must fit into the first buffer that is accepted.
        auto bytes = chain.Build(reinterpret_cast<uintptr_t>(buffer));
        std::memcpy(buffer, bytes.data(), bytes.size());
        return STATUS_SUCCESS;
    }
};

// Must be the same choice as the fake's chain makes: the pointers in it are real addresses of this
// process.
constexpr NtLayout kNative = sizeof(void*) == 4 ? NtLayout::Bits32 : NtLayout::Bits64;

TEST(GetProcessesTest, SizesTheBufferFromTheLengthTheSystemNamesAndKeepsIt) {
    FakeQuery fake{300000};
    fake.chain.Add({0, u""}).Add({4, u"System"}).Add({500, u"svchost.exe", 0, 10, 20});
    SnapshotBuffer buffer;
    // Starts with one stale entry, which the new snapshot has to replace.
    ProcessSnapshot ps(1);
    // Passed by reference, because a copy of the fake would keep the recorded lengths to itself.
    uint32_t n = GetProcesses(std::ref(fake), kNative, Latin1RoundTrip, buffer, ps);
    // The named length, an eighth more and 16 KiB: 300000 + 37500 + 16384 = 353884.
    const uint32_t sized = 300000 + 300000 / 8 + 16384;
    EXPECT_THAT(fake.lengths, ElementsAre(4096, sized));
    EXPECT_THAT(fake.classes, ::testing::Each(5));
    EXPECT_EQ(n, 3u);
    EXPECT_THAT(Names(ps), ElementsAre("System Idle Process", "System", "svchost.exe"));
    EXPECT_EQ(ps[2].PID, 500u);
    EXPECT_EQ(ps[2].KernelTime.Value(), 20u);

    // The next snapshots fit at once, also after a few more processes.
    fake.lengths.clear();
    EXPECT_EQ(GetProcesses(std::ref(fake), kNative, Latin1RoundTrip, buffer, ps), 3u);
    // Still below the 353884 bytes the buffer has, so no refusal and no new size.
    fake.needed = 320000;
    EXPECT_EQ(GetProcesses(std::ref(fake), kNative, Latin1RoundTrip, buffer, ps), 3u);
    EXPECT_THAT(fake.lengths, ElementsAre(sized, sized));
    // Far more: sized again from what it names.
    fake.needed = 2'000'000;
    EXPECT_EQ(GetProcesses(std::ref(fake), kNative, Latin1RoundTrip, buffer, ps), 3u);
    // Three queries at the kept size, the third one refused, then one at the size worked out from
    // the new length.
    EXPECT_THAT(fake.lengths, ElementsAre(sized, sized, sized, SnapshotBufferFor(2'000'000)));
    EXPECT_EQ(buffer.Size(), SnapshotBufferFor(2'000'000));
}

TEST(GetProcessesTest, DoublesWhereTheSystemNamesNoLargerLength) {
    // Nothing named, the very length just tried, and one smaller than that. None of them says how
    // much is needed, so the buffer can only grow by doubling.
    for (uint32_t named : {0u, 4096u, 100u}) {
        SCOPED_TRACE(named);
        std::vector<uint32_t> lengths;
        FakeQuery fake{300000};
        fake.chain.Add({42, u"one.exe"});
        auto query = [&](int32_t c, void* b, uint32_t length, uint32_t* returned) {
            lengths.push_back(length);
            const int32_t status = fake(c, b, length, returned);
            // Only the length named with a refusal is replaced; the fake still decides by its own
            // 300000 bytes which buffer is enough.
            if (status == STATUS_INFO_LENGTH_MISMATCH) *returned = named;
            return status;
        };
        SnapshotBuffer buffer;
        ProcessSnapshot ps;
        EXPECT_EQ(GetProcesses(query, kNative, Latin1RoundTrip, buffer, ps), 1u);
        // 262144 is still below 300000, so 524288, after seven doublings, is the first length
        // accepted.
        EXPECT_THAT(lengths, ElementsAre(4096, 8192, 16384, 32768, 65536, 131072, 262144, 524288));
    }
}

TEST(GetProcessesTest, SizingStaysWithinTheCap) {
    EXPECT_EQ(SnapshotBufferFor(0), 16384u);
    // With the reserve added the result would pass the cap, so it is cut to it.
    EXPECT_EQ(SnapshotBufferFor(MaxSnapshotBuffer - 1), MaxSnapshotBuffer);
    // Here the reserve would also overflow 32 bits. A sum that wrapped would come out as a small
    // buffer, not as the cap.
    EXPECT_EQ(SnapshotBufferFor(UINT32_MAX), MaxSnapshotBuffer);
    // A system naming more than the cap gets one query at the cap, then a failure.
    std::vector<uint32_t> lengths;
    auto query = [&](int32_t, void*, uint32_t length, uint32_t* returned) {
        lengths.push_back(length);
        *returned = UINT32_MAX;
        return STATUS_INFO_LENGTH_MISMATCH;
    };
    SnapshotBuffer buffer;
    ProcessSnapshot ps(1);
    EXPECT_EQ(GetProcesses(query, kNative, Latin1RoundTrip, buffer, ps), 0u);
    EXPECT_TRUE(ps.empty());
    // The second query already has the largest buffer allowed, so its refusal is final.
    EXPECT_THAT(lengths, ElementsAre(4096, MaxSnapshotBuffer));
}

TEST(GetProcessesTest, FirstBufferLargeEnoughTakesOneQuery) {
    FakeQuery fake{100};
    fake.chain.Add({42, u"one.exe"});
    SnapshotBuffer buffer;
    ProcessSnapshot ps;
    EXPECT_EQ(GetProcesses(std::ref(fake), kNative, Latin1RoundTrip, buffer, ps), 1u);
    EXPECT_THAT(fake.lengths, ElementsAre(4096));
    EXPECT_THAT(Names(ps), ElementsAre("one.exe"));
}

TEST(GetProcessesTest, OtherFailuresGiveAnEmptySnapshot) {
    // The first three are negative as signed numbers and the last is positive, so a test for
    // negative values alone would take the 1 for a success.
    for (int32_t status : {int32_t(0xC0000022), int32_t(0xC000000D), int32_t(0x80000005), 1}) {
        SCOPED_TRACE(status);
        int calls = 0;
        auto query = [&](int32_t, void*, uint32_t, uint32_t*) {
            ++calls;
            // The first refusal makes the buffer grow, so the failure comes in the middle of the
            // work. Two calls in all show that it is not tried again.
            return calls == 1 ? STATUS_INFO_LENGTH_MISMATCH : status;
        };
        SnapshotBuffer buffer;
        ProcessSnapshot ps(1);
        EXPECT_EQ(GetProcesses(query, kNative, Latin1RoundTrip, buffer, ps), 0u);
        EXPECT_TRUE(ps.empty());
        EXPECT_EQ(calls, 2);
    }
}

TEST(GetProcessesTest, EndlessMismatchStopsAtTheCap) {
    std::vector<uint32_t> lengths;
    // Never writes a returned length, so there is no size to go by and the buffer doubles until
    // the cap stops it.
    auto query = [&](int32_t, void*, uint32_t length, uint32_t*) {
        lengths.push_back(length);
        return STATUS_INFO_LENGTH_MISMATCH;
    };
    SnapshotBuffer buffer;
    ProcessSnapshot ps;
    EXPECT_EQ(GetProcesses(query, kNative, Latin1RoundTrip, buffer, ps), 0u);
    EXPECT_TRUE(ps.empty());
    ASSERT_FALSE(lengths.empty());
    EXPECT_EQ(lengths.front(), 4096u);
    EXPECT_EQ(lengths.back(), MaxSnapshotBuffer);
    EXPECT_EQ(lengths.size(), 17u);  // 2^12 ... 2^28
}

TEST(GetProcessesTest, NoQueryFunctionGivesAnEmptySnapshot) {
    SnapshotBuffer buffer;
    ProcessSnapshot ps(1);
    // There is nothing to call here, so this must be noticed before the first query. The stale
    // entry has to go all the same.
    EXPECT_EQ(GetProcesses(NtQueryFn(), kNative, Latin1RoundTrip, buffer, ps), 0u);
    EXPECT_TRUE(ps.empty());
}

TEST(TakeSystemTimesTest, PutsTheSystemsTimesOnTheIdleEntryFirst) {
    struct Case {
        const char* what;
        ProcessSnapshot in;
        std::vector<uint32_t> pids;  // after
    };
    // The idle entry comes with times of its own, 7 and 9, which must be replaced and not added
    // to.
    SnapshotProcess idle{IdleProcessName, 0, {}, FileTime::From(7), FileTime::From(9)};
    SnapshotProcess a{"a.exe", 8, {}, FileTime::From(1), FileTime::From(2)};
    const Case cases[] = {
        {"listed first", {idle, a}, {0, 8}},
        {"listed later", {a, idle}, {8, 0}},  // the accounting moves it to the front
        {"not listed (wine)", {a}, {0, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessSnapshot ps = c.in;
        // Idle 600, kernel 1000 and user 250 for the whole system. The idle entry gets 600 as its
        // kernel time and 1000 + 250 = 1250 as the system time; adding the idle time again would
        // give 1850.
        TakeSystemTimes(ps, 600, 1000, 250);
        std::vector<uint32_t> pids;
        for (const SnapshotProcess& p : ps) pids.push_back(p.PID);
        // An idle entry that is listed keeps its place; a missing one is added in front.
        EXPECT_EQ(pids, c.pids);
        const SnapshotProcess& e =
            *std::find_if(ps.begin(), ps.end(), [](auto& p) { return p.PID == 0; });
        EXPECT_EQ(e.Process, IdleProcessName);
        EXPECT_EQ(e.KernelTime.Value(), 600u);
        EXPECT_EQ(e.UserTime.Value(), 0u);
        EXPECT_EQ(e.SystemTime, 1250u);  // kernel time holds idle already
        EXPECT_TRUE(e.CarriesIdleTime);
        const SnapshotProcess& other =
            *std::find_if(ps.begin(), ps.end(), [](auto& p) { return p.PID == 8; });
        // The whole entry is compared, so none of the system's times may spill over to another
        // process.
        EXPECT_EQ(other, a);
    }
}

TEST(GetNumberProcessorsTest, ReadsTheCountByteOfEachLayout) {
    // The size is the exact length the query must ask for in that layout, and the offset is where
    // in the answer the count stands.
    struct Case {
        NtLayout layout;
        uint32_t size;
        size_t offset;
        uint8_t count;
        int32_t status;
        uint32_t expected;
    };
    const Case cases[] = {
        {NtLayout::Bits32, 44, 40, 4, STATUS_SUCCESS, 4},
        {NtLayout::Bits64, 64, 56, 4, STATUS_SUCCESS, 4},
        {NtLayout::Bits32, 44, 40, 255, STATUS_SUCCESS, 255},  // a byte, never signed
        {NtLayout::Bits64, 64, 56, 200, STATUS_SUCCESS, 200},
        {NtLayout::Bits64, 64, 56, 0, STATUS_SUCCESS, 1},
        {NtLayout::Bits32, 44, 40, 8, int32_t(0xC0000004), 1},
    };
    // Two cases fall back to 1: a count of 0, and a failed query, even though the buffer then
    // holds an 8. Callers can therefore divide by the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " count " << int(c.count));
        std::vector<uint32_t> lengths;
        auto query = [&](int32_t infoClass, void* buffer, uint32_t length, uint32_t*) {
            EXPECT_EQ(infoClass, 0);
            lengths.push_back(length);
            auto* bytes = static_cast<uint8_t*>(buffer);
            std::memset(bytes, 0x7F, length);  // every other field set, to catch a wrong offset
            bytes[c.offset] = c.count;
            return c.status;
        };
        EXPECT_EQ(GetNumberProcessors(query, c.layout), c.expected);
        // One query of exactly the layout's size, with no second try after the failure.
        EXPECT_THAT(lengths, ElementsAre(c.size));
    }
}

}  // namespace
}  // namespace dialvane
