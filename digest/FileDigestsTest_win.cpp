// One read of a file feeding several digests at once: every value must be
// exactly what its digest gives alone, whatever the file's size, its state
// and the way the caller waits.
#include "digest/FileDigests_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "digest/BinaryFileStream_Class.hpp"
#include "digest/Crc32.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/DigestFanOut_win.hpp"
#include "digest/DigestFileOpen_win.hpp"
#include "digest/FileBlockReader_win.hpp"
#include "digest/FileReport.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/NumberedError.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::PatternBytes;
using testing::ScratchFolder;

// The tests count sizes in the reader's own blocks, 262144 bytes here, so the block edges they aim
// at move along if the reader's block size changes.
constexpr std::size_t kBlock = FileBlockReader::kBlockSize;

// What each digest gives on its own, in the file's present state.
FileDigests Alone(const std::u16string& path, DigestChoice choice) {
    // Only the CRC32, SHA-1 and MD5 are worked out here. The other members of `choice` are
    // ignored, so longer digests need expected values from elsewhere.
    FileDigests alone;
    if (choice.crc32) {
        // A file its stream cannot open has no CRC32 in a report: the CRC of
        // no bytes would make it look empty.
        BinaryFileStream_Class stream;
        // The value is assigned last, so a raise from SetFile or from the reading leaves `crc32`
        // absent, which is how DigestFile reports the same failure.
        try {
            stream.SetFile(path);
            alone.crc32 = static_cast<std::uint32_t>(CRC32_Class().GetFileCrc32(stream));
        } catch (...) {
        }
    }
    // GetFileHash raises where DigestFile leaves a value absent; turning the exception into
    // nullopt makes the two comparable.
    const auto hash = [&](std::int32_t algorithm) -> std::optional<std::u16string> {
        try {
            return GetFileHash(path, algorithm);
        } catch (...) {
            return std::nullopt;
        }
    };
    if (choice.sha1) alone.sha1 = hash(CALG_SHA1_ID);
    if (choice.md5) alone.md5 = hash(CALG_MD5_ID);
    return alone;
}

// These are comparisons of optionals: two absent values are equal, and an absent one differs from
// any value. A test that needs a digest to exist has to check that separately. `error`, `stopped`
// and `after` are not compared.
void ExpectSame(const FileDigests& got, const FileDigests& want) {
    EXPECT_EQ(got.crc32, want.crc32);
    EXPECT_EQ(got.sha1, want.sha1);
    EXPECT_EQ(got.md5, want.md5);
}

// A wait of the caller's own: polls the share while the workers run and
// checks that it only grows.
struct WatchingWait {
    // Counts how often the wait function is called, not how often it polls, so one pass on workers
    // adds one however long it takes.
    std::atomic<int> waits{0};
    WorkWait Wait() {
        // The returned function keeps a pointer to this object, so the WatchingWait must outlive
        // the pass it is given to.
        return [this](HANDLE done, const std::function<double()>& fraction) {
            ++waits;
            double last = 0;
            // Polls about once a millisecond. Any answer but a timeout ends the loop, so a wait
            // that fails cannot keep it spinning.
            while (::WaitForSingleObject(done, 1) == WAIT_TIMEOUT) {
                // Through memory: the x87 unit would otherwise compare a wider
                // result with the rounded one kept from the last round.
                const volatile double now = fraction();
                EXPECT_GE(now, last);
                EXPECT_LE(now, 1.0);
                last = now;
            }
            // The share has to be exactly 1 once `done` is signalled. The tests with a failing
            // sink, a short file or an early stop use this wait too, so it must hold for passes
            // that did not digest everything.
            EXPECT_EQ(fraction(), 1.0);
        };
    }
};

TEST(FileDigestsTest, OnePassGivesWhatEachDigestGivesAlone) {
    // 4 * kBlock - 1 and 4 * kBlock, that is 1048575 and 1048576 bytes, lie on either side of the
    // size at which a pass with a wait goes to workers. The two largest sizes end in a short
    // block, of 7 and 5 bytes.
    const std::size_t sizes[] = {0, 1, 8193, 4 * kBlock - 1, 4 * kBlock, 5 * kBlock + 7, 12 * kBlock + 5};
    // The values stand for crc32, sha1 and md5 in that order. MD5 is in all four choices, and the
    // last asks for it alone, so a pass with a single sink is covered too.
    const DigestChoice choices[] = {{true, true, true}, {false, true, true}, {true, false, true}, {false, false, true}};
    ScratchFolder folder;
    for (const std::size_t size : sizes) {
        const auto path = folder.Write(u"f" + U16(std::to_wstring(size).c_str()), PatternBytes(size));
        for (const DigestChoice& choice : choices) {
            SCOPED_TRACE(::testing::Message() << size << " bytes, crc " << choice.crc32 << " sha1 " << choice.sha1);
            const FileDigests alone = Alone(path, choice);
            // Without this, a digest missing on both sides would pass as equal.
            ASSERT_TRUE(alone.md5.has_value());
            ExpectSame(DigestFile(path, choice), alone);
            // A new watcher for each choice starts the count at zero, which the check on `waits`
            // below relies on.
            WatchingWait watcher;
            ExpectSame(DigestFile(path, choice, watcher.Wait()), alone);
            // Only a pass on workers leaves the caller to wait.
            EXPECT_EQ(watcher.waits.load(), size >= 4 * kBlock ? 1 : 0);
        }
    }
}

// SHA-384 and SHA-512 come from the AES provider in the same read as the
// others, a file's digests on one thread or on workers alike.
TEST(FileDigestsTest, Fips180Sha384AndSha512VectorsInOneRead) {
    struct Vector {
        std::string message;
        std::string_view sha384, sha512;
    };
    // The 112-byte message leaves no room in a 128-byte SHA-512 block for its padding and 16-byte
    // length, so a second block is needed. The million letters span three full read blocks and a
    // fourth of 213568 bytes, so the hash state must carry over from one read block to the next.
    const Vector vectors[] = {
        {"", "38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B",
         "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E"},
        {"abc", "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7",
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "09330C33F71147E83D192FC782CD1B4753111B173B3B05D22FA08086E3B0F712FCC7C71A557E2DB966C3E9FA91746039",
         "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018501D289E4900F7E4331B99DEC4B5433AC7D329EEB6DD26545E96E55B874BE909"},
        {std::string(1000000, 'a'),
         "9D0E1809716474CB086E834E310A4A1CED149E9C00F248527972CEC5704C2A5B07B8B3DC38ECC4EBAE97DDD87F3D8985",
         "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EBDE0FF244877EA60A4CB0432CE577C31BEB009C5C2C49AA2E4EADB217AD8CC09B"},
    };
    ScratchFolder folder;
    DigestChoice choice;
    choice.md5 = choice.sha384 = choice.sha512 = true;
    for (const Vector& v : vectors) {
        // Cut to 16 characters because the last message would put a million letters into a failure
        // report.
        SCOPED_TRACE(v.message.substr(0, 16));
        const auto path = folder.Write(u"m", std::vector<std::uint8_t>(v.message.begin(), v.message.end()));
        // The hex digits are ASCII, so widening them one by one gives the UTF-16 text the digests
        // come in. They are compared as text, so upper case matters.
        const std::u16string sha384(v.sha384.begin(), v.sha384.end()), sha512(v.sha512.begin(), v.sha512.end());
        WatchingWait watcher;
        // Both passes finish before the loop body first runs, since the braced list is built
        // whole; the first goes without a wait, the second with one.
        for (const FileDigests& got : {DigestFile(path, choice), DigestFile(path, choice, watcher.Wait())}) {
            EXPECT_EQ(got.sha384, sha384);
            EXPECT_EQ(got.sha512, sha512);
            EXPECT_EQ(got.md5, Alone(path, choice).md5);
            EXPECT_FALSE(got.sha256 || got.sha1 || got.crc32);  // only what was asked for
        }
    }
}

TEST(FileDigestsTest, EachValueFollowsTheFailureRulesOfItsDigestAlone) {
    enum class State { Missing, Folder, HeldByAWriter, HeldExclusively };
    struct Case {
        const char* what;
        State state;
        std::size_t size;
    };
    // `size` matters only for the two held states, each tried with a file of a single short block
    // and one of six blocks, large enough for workers.
    const Case cases[] = {
        {"a missing file", State::Missing, 0},
        {"a folder", State::Folder, 0},
        {"a small file another program is writing", State::HeldByAWriter, 100},
        {"a large file another program is writing", State::HeldByAWriter, 6 * kBlock},
        {"a small file held exclusively", State::HeldExclusively, 100},
        {"a large file held exclusively", State::HeldExclusively, 6 * kBlock},
    };
    const DigestChoice all{true, true, true};
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string path;
        // Declared outside the switch so that the other open lasts through all the comparisons. It
        // closes at the end of the round, which lets a later case write the same file name again.
        ScopedFile holder;
        switch (c.state) {
            case State::Missing: path = folder.Join(u"absent.bin"); break;
            case State::Folder: path = folder.MakeFolder(u"dir"); break;
            case State::HeldByAWriter:
            case State::HeldExclusively:
                path = folder.Write(u"held" + U16(std::to_wstring(c.size).c_str()), PatternBytes(c.size));
                // This declaration needs no braces only because no case label follows it; a case
                // added below would jump past its initialization and not compile.
                const bool writer = c.state == State::HeldByAWriter;
                // The writer shares reading and writing, so an open succeeds if it tolerates
                // writers in turn. The exclusive holder shares nothing, so even a plain read open
                // is refused.
                holder = ScopedFile(::CreateFileW(W(path), writer ? GENERIC_WRITE : GENERIC_READ,
                                                  writer ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr,
                                                  OPEN_EXISTING, 0, nullptr));
                // If the holder failed to open, the file would be free and the case would test an
                // ordinary read instead.
                ASSERT_TRUE(holder);
                break;
        }
        const FileDigests alone = Alone(path, all);
        WatchingWait watcher;
        ExpectSame(DigestFile(path, all), alone);
        ExpectSame(DigestFile(path, all, watcher.Wait()), alone);
        // Here the digests take over the handle OpenAndLookAtFile obtained. If it got none
        // although the file exists, DigestFile tries an open of its own, which must fail as
        // GetFileHash does.
        ExpectSame(DigestFile(path, OpenAndLookAtFile(path), all), alone);
        EXPECT_FALSE(alone.crc32.has_value()) << "no stream, no CRC32";
        // The provider digests' open lets a writer be, while the CRC32's stream does not, so the
        // held-by-a-writer cases have an MD5 but no CRC32. In the other states both are absent.
        EXPECT_EQ(alone.md5.has_value(), c.state == State::HeldByAWriter);
    }
}

// The open that serves the digests tells what a look at the path tells, and
// holds the file only when it is a file that can be read.
TEST(FileDigestsTest, OpeningAFileTellsWhatALookAtItTells) {
    ScratchFolder folder;
    struct Case {
        const char* what;
        std::u16string path;
        DWORD holderAccess = 0;  // another program's open, when not 0
        DWORD holderSharing = 0;
        bool opened;
    };
    // A braced list is evaluated in order, so plain.bin exists before the later entries are built:
    // `pl*.bin` has a file it could match, and `plain.bin\inner` really has a file where a folder
    // should be.
    const Case cases[] = {
        {"a file", folder.Write(u"plain.bin", PatternBytes(5000)), 0, 0, true},
        {"an empty file", folder.Write(u"empty.bin", {}), 0, 0, true},
        {"a hidden file", folder.Write(u".hidden", PatternBytes(3)), 0, 0, true},
        {"a file another program is writing", folder.Write(u"written.bin", PatternBytes(70)), GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"a file held exclusively", folder.Write(u"held.bin", PatternBytes(70)), GENERIC_READ, 0, false},
        {"a missing file", folder.Join(u"absent.bin"), 0, 0, false},
        {"a folder", folder.MakeFolder(u"dir"), 0, 0, false},
        {"a name with a wildcard", folder.Join(u"pl*.bin"), 0, 0, false},
        {"a file inside a file", folder.Join(u"plain.bin\\inner"), 0, 0, false},
        {"no name", u"", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFile holder;
        if (c.holderAccess != 0) {
            // Taken before both looks, so that they meet the same sharing state.
            holder = ScopedFile(
                ::CreateFileW(W(c.path), c.holderAccess, c.holderSharing, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(holder);
        }
        const FileLook look = LookAtFile(c.path);
        const OpenedForHashing opened = OpenAndLookAtFile(c.path);
        EXPECT_EQ(opened.look.error, look.error);
        EXPECT_EQ(opened.look.size, look.size);
        EXPECT_EQ(opened.look.lastWrite, look.lastWrite);
        EXPECT_EQ(static_cast<bool>(opened.file), c.opened);
        // `opened.size` is compared only when a handle was obtained; without one the test asks
        // nothing of it.
        if (c.opened) {
            EXPECT_EQ(opened.size, look.size);
        }
    }
}

// Collects the CRC of what it is fed; fails when told to, at a given update.
class RecordingSink final : public DigestSink {
public:
    explicit RecordingSink(int failAt = -1) : failAt_(failAt) {}
    void Update(std::span<const std::uint8_t> bytes) override {
        // The count starts at 0, so the default of -1 never matches and `failAt` 2 fails the third
        // update. The throw comes before the bytes are counted, so Fed() tells only what was
        // accepted.
        if (updates_++ == failAt_) throw NumberedError(1234);
        crc_ = Crc32Update(crc_, bytes);
        fed_ += bytes.size();
    }
    // The running value starts with all bits set and is inverted at the end, so a sink that was
    // fed nothing gives 0.
    std::uint32_t Crc() const { return ~crc_; }
    std::size_t Fed() const { return fed_; }

private:
    int failAt_;
    int updates_ = 0;
    std::uint32_t crc_ = 0xFFFFFFFFu;
    std::size_t fed_ = 0;
};

// Gives 0 for a sink that ended well, the number of a NumberedError, and -1 for any other
// exception, so an unexpected type cannot pass for success.
std::int32_t NumberOf(const std::exception_ptr& failure) {
    if (!failure) return 0;
    try {
        std::rethrow_exception(failure);
    } catch (const NumberedError& e) {
        return e.Number();
    } catch (...) {
        return -1;
    }
}

ScopedFile OpenToRead(const std::u16string& path) {
    return ScopedFile(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

TEST(FileDigestsTest, ASinkThatFailsDropsOutAndTheOthersHaveEveryByte) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = PatternBytes(20 * kBlock + 3);  // more blocks than the buffer holds
    const auto path = folder.Write(u"big", bytes);
    for (const bool ownWait : {false, true}) {
        SCOPED_TRACE(ownWait ? "with a wait of the caller's own" : "waiting plainly");
        // Only the middle sink fails, so one before it and one after it show that neither is
        // disturbed.
        RecordingSink first, failing(2), last;
        DigestSink* const sinks[] = {&first, &failing, &last};
        WatchingWait watcher;
        const auto outcome =
            FeedDigests(OpenToRead(path), static_cast<std::int64_t>(bytes.size()), sinks,
                        ownWait ? watcher.Wait() : WorkWait{});
        // The outcomes are indexed in the order of `sinks` below, so a wrong count has to end the
        // test here.
        ASSERT_EQ(outcome.size(), 3u);
        EXPECT_EQ(NumberOf(outcome[0]), 0);
        EXPECT_EQ(NumberOf(outcome[1]), 1234);
        EXPECT_EQ(NumberOf(outcome[2]), 0);
        for (const RecordingSink* s : {&first, &last}) {
            EXPECT_EQ(s->Fed(), bytes.size());
            EXPECT_EQ(s->Crc(), Crc32Of(bytes));
        }
        // Updates 0 and 1 are accepted and the third throws, which leaves 524288 bytes.
        EXPECT_EQ(failing.Fed(), 2 * kBlock);
    }
}

TEST(FileDigestsTest, AFileThatComesUpShortStopsEverySinkWithTheReadsError) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = PatternBytes(6 * kBlock);
    const auto path = folder.Write(u"short", bytes);
    for (const bool ownWait : {false, true}) {
        SCOPED_TRACE(ownWait ? "with a wait of the caller's own" : "waiting plainly");
        RecordingSink a, b;
        DigestSink* const sinks[] = {&a, &b};
        WatchingWait watcher;
        // Told the file is a block longer than it is, as when it shrinks while read.
        const auto outcome = FeedDigests(OpenToRead(path), static_cast<std::int64_t>(bytes.size() + kBlock), sinks,
                                         ownWait ? watcher.Wait() : WorkWait{});
        EXPECT_EQ(NumberOf(outcome[0]), static_cast<std::int32_t>(ERROR_HANDLE_EOF));
        EXPECT_EQ(NumberOf(outcome[1]), static_cast<std::int32_t>(ERROR_HANDLE_EOF));
        EXPECT_EQ(a.Fed(), bytes.size());
        EXPECT_EQ(b.Fed(), bytes.size());
    }
}

// A stop set from anywhere ends the pass at the next block: every sink still
// running learns it was stopped, and nothing more of the file is read.
TEST(FileDigestsTest, AStopEndsThePassForEverySink) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = PatternBytes(20 * kBlock);
    const auto path = folder.Write(u"long", bytes);
    class StoppingSink final : public DigestSink {
    public:
        explicit StoppingSink(StopFlag& stop) : stop_(stop) {}
        void Update(std::span<const std::uint8_t> b) override {
            fed += b.size();
            // Set from inside the second update, so the flag changes while the pass is running and
            // not between passes.
            if (fed >= 2 * kBlock) stop_ = true;
        }
        std::size_t fed = 0;

    private:
        StopFlag& stop_;
    };
    // A null outcome means the sink reached the end, which counts as not stopped, as does any
    // other exception.
    const auto stopped = [](const std::exception_ptr& e) {
        try {
            if (e) std::rethrow_exception(e);
        } catch (const DigestStopped&) {
            return true;
        } catch (...) {
        }
        return false;
    };
    for (const bool ownWait : {false, true}) {
        SCOPED_TRACE(ownWait ? "on workers" : "on the calling thread");
        StopFlag stop{false};
        StoppingSink a(stop);
        RecordingSink b;
        DigestSink* const both[] = {&a, &b};
        // Without a wait a single sink is used, and `b` is then never fed, so its check below
        // holds trivially.
        DigestSink* const one[] = {&a};
        WatchingWait watcher;
        const auto length = static_cast<std::int64_t>(bytes.size());
        const auto outcome = ownWait ? FeedDigests(OpenToRead(path), length, both, watcher.Wait(), StopToken(&stop))
                                     : FeedDigests(OpenToRead(path), length, one, {}, StopToken(&stop));
        for (const auto& o : outcome) EXPECT_TRUE(stopped(o));
        // Only an upper bound is checked: how many further blocks a sink has taken when the stop
        // is noticed depends on timing.
        EXPECT_LT(a.fed, bytes.size());
        EXPECT_LT(b.Fed(), bytes.size());
    }
    // A flag set before the start must give the same answer as one set midway: `stopped`, and no
    // values.
    StopFlag already{true};
    const FileDigests none = DigestFile(path, DigestChoice{true, true, true}, {}, StopToken(&already));
    EXPECT_TRUE(none.stopped);
    EXPECT_FALSE(none.crc32 || none.sha1 || none.md5);
}

// A block is one version of its file: a file written to while it is read
// has no digests, and says so; the CRC32's stream keeps writers out, so a
// read with it is of one version.
TEST(FileDigestsTest, AFileChangedWhileItIsReadHasNoDigests) {
    ScratchFolder scratch;
    const auto path = scratch.Write(u"big.bin", PatternBytes(8 * kBlock));
    // Makes a wait that appends one byte while the pass is running, then waits for it to finish.
    // `written` is captured by reference and must outlive the pass.
    const auto appendMeanwhile = [&](bool& written) {
        return [&path, &written](HANDLE done, const std::function<double()>&) {
            // Opening for append succeeds only if the handles already open on the file share
            // writing, so the result also shows whether the reader lets writers in.
            ScopedFile writer(::CreateFileW(W(path), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
            DWORD put = 0;
            written = writer && ::WriteFile(writer.Get(), "x", 1, &put, nullptr) && put == 1;
            ::WaitForSingleObject(done, INFINITE);
        };
    };
    const ReportOptions noCrc{1, 1, 0, 0, 1, 0};  // no time line
    bool written = false;
    const FileValues changed = CollectFileValues(noCrc, path, OpenAndLookAtFile(path), appendMeanwhile(written));
    // If the append had failed, nothing would have changed and the checks below would mean
    // nothing.
    ASSERT_TRUE(written);
    EXPECT_TRUE(changed.changed);
    EXPECT_FALSE(changed.md5 || changed.sha1 || changed.crc32);
    EXPECT_EQ(changed.size, static_cast<std::int64_t>(8 * kBlock)) << "the size as it was opened";
    EXPECT_TRUE(BuildReportBlock(noCrc, changed).ends_with(u"字节\r\n文件在读取时被改动\r\n\r\n"))
        << "in place of the digest lines";

    const ReportOptions withCrc{1, 1, 1, 0, 1, 0};
    // `written` is still true from the first pass, so the check for false also proves that this
    // wait ran and its open was refused.
    const FileValues kept = CollectFileValues(withCrc, path, OpenAndLookAtFile(path), appendMeanwhile(written));
    EXPECT_FALSE(written) << "no writer while the stream reads";
    EXPECT_FALSE(kept.changed);
    EXPECT_TRUE(kept.md5 && kept.sha1 && kept.crc32);

    // The same options without a writer, to show that `changed` comes from the write and not from
    // the options. The file keeps the byte appended earlier, so it has 2097153 bytes now, and
    // Alone hashes it in that state.
    const WorkWait justWait = [](HANDLE done, const std::function<double()>&) { ::WaitForSingleObject(done, INFINITE); };
    const FileValues same = CollectFileValues(noCrc, path, OpenAndLookAtFile(path), justWait);
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(same.md5, Alone(path, {false, false, true, false}).md5);
}

}  // namespace
}  // namespace hv
