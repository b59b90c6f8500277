// The files ahead of a folder report: values handed out strictly in listing
// order, each exactly what the file's own report collects, never more than
// the window of work ahead collected early.
#include "digest/FilesAhead_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "digest/DigestFileOpen_win.hpp"
#include "digest/FileReport.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::PatternBytes;
using testing::ScratchFolder;

std::u16string Numbered(const char16_t* stem, std::size_t i) { return stem + U16(std::to_wstring(i).c_str()); }

void ExpectSameValues(const FileValues& got, const FileValues& want) {
    EXPECT_TRUE(got.path == want.path);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.modified, want.modified);
    EXPECT_EQ(got.crc32, want.crc32);
    EXPECT_EQ(got.sha1, want.sha1);
    EXPECT_EQ(got.md5, want.md5);
    EXPECT_EQ(got.stopped, want.stopped);
}

// A list several windows long, of files of every kind a report meets: each
// value handed out is the one the file's own report collects, in order, none
// missing and none twice; large files are left to the caller.
TEST(FilesAheadTest, HandsOutEveryFileInOrderWithItsOwnValues) {
    ScratchFolder folder;
    std::vector<std::u16string> files;
    for (std::size_t i = 0; i < 90; ++i) {
        if (i % 30 == 7) {
            files.push_back(folder.Join(Numbered(u"missing", i)));
        } else if (i == 40) {
            files.push_back(folder.Write(u"large", PatternBytes(FilesAhead::kLargeFrom)));
        } else {
            files.push_back(folder.Write(Numbered(u"f", i), PatternBytes(i * 97)));
        }
    }
    const ReportOptions all{1, 1, 1, 1, 1, 1};
    const FileList list(files);
    FilesAhead ahead(list, all, 0, 3);
    ASSERT_EQ(ahead.Workers(), 3u);
    ASSERT_LT(ahead.Ahead(), files.size() / 3) << "the list is several windows long";
    int waits = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto values = ahead.Take(i, [&waits](HANDLE ready) {
            ++waits;
            ::WaitForSingleObject(ready, INFINITE);
        });
        if (i == 40) {
            EXPECT_FALSE(values.has_value()) << "a large file is the caller's";
            continue;
        }
        ASSERT_TRUE(values.has_value());
        ExpectSameValues(*values, CollectFileValues(all, files[i], LookAtFile(files[i])));
    }
}

// A file's values are handed out only once every handle its report opened
// is closed: a file just reported can be removed or written at once, with
// the CRC32's stream (which keeps writers out) among its reads.
TEST(FilesAheadTest, AFileHandedOutIsAFileLetGo) {
    ScratchFolder folder;
    std::vector<std::u16string> files;
    for (std::size_t i = 0; i < 40; ++i) files.push_back(folder.Write(Numbered(u"f", i), PatternBytes(4096 + i)));
    const ReportOptions all{1, 1, 1, 1, 1, 1};
    const FileList list(files);
    FilesAhead ahead(list, all);
    const auto wait = [](HANDLE ready) { ::WaitForSingleObject(ready, INFINITE); };
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto values = ahead.Take(i, wait);
        ASSERT_TRUE(values.has_value() && values->crc32.has_value());
        EXPECT_TRUE(::DeleteFileW(W(files[i]))) << "error " << ::GetLastError();
    }
}

// Files beyond the window are not touched before the window reaches them: a
// file removed while far ahead gives the block of a missing file, as it
// does when nothing works ahead.
TEST(FilesAheadTest, WorksNoFurtherAheadThanItsWindow) {
    ScratchFolder folder;
    std::vector<std::u16string> files;
    for (std::size_t i = 0; i < 60; ++i) files.push_back(folder.Write(Numbered(u"f", i), PatternBytes(100)));
    const ReportOptions defaults;
    const FileList list(files);
    FilesAhead ahead(list, defaults, 0, 2);
    const auto wait = [](HANDLE ready) { ::WaitForSingleObject(ready, INFINITE); };
    ASSERT_TRUE(ahead.Take(0, wait).has_value());
    ::Sleep(200);  // time enough for the workers to fill the window, and no more
    const std::size_t beyond = 1 + ahead.Ahead() + 1;
    for (std::size_t i = beyond; i < files.size(); ++i) ASSERT_TRUE(::DeleteFileW(W(files[i])));
    for (std::size_t i = 1; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto values = ahead.Take(i, wait);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->md5.has_value(), i < beyond) << "only files within the window were read early";
    }
}

// Leaving part way, with workers busy and waiting, ends cleanly; a list
// taken up again later starts where it is told to.
TEST(FilesAheadTest, LeavingPartWayAbandonsTheWorkInFlight) {
    ScratchFolder folder;
    std::vector<std::u16string> files;
    for (std::size_t i = 0; i < 200; ++i) files.push_back(folder.Write(Numbered(u"f", i), PatternBytes(64 * 1024)));
    const auto wait = [](HANDLE ready) { ::WaitForSingleObject(ready, INFINITE); };
    const ReportOptions defaults;
    const FileList list(files);
    {
        FilesAhead ahead(list, defaults);
        for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(ahead.Take(i, wait).has_value());
    }
    FilesAhead later(list, defaults, 150);
    const auto values = later.Take(150, wait);
    ASSERT_TRUE(values.has_value());
    EXPECT_TRUE(values->path == files[150]);
    EXPECT_FALSE(later.Take(152, wait).has_value()) << "out of turn: the caller's to report";
}

// A run's lists one after the other on the same workers (a checksum list's
// batches): each list's values are its own under what is asked of it, a
// list is refilled only once every file started has been taken, and after a
// stop no file of a later list is started.
TEST(FilesAheadTest, TheSameWorkersGoOnWithTheRunsNextList) {
    ScratchFolder folder;
    const auto wait = [](HANDLE ready) { ::WaitForSingleObject(ready, INFINITE); };
    const ReportOptions sizeOnly{1, 0, 0, 0, 1, 0};
    StopFlag stop{false};
    FileList list;
    for (std::size_t i = 0; i < 30; ++i) list.push_back(folder.Write(Numbered(u"a", i), PatternBytes(i * 31)));
    FilesAhead ahead(list, sizeOnly, 0, 2, DigestsAsked{DigestKind::Sha512, false}, StopToken(&stop));
    ASSERT_TRUE(ahead.Take(0, wait).has_value());
    ::Sleep(100);  // the workers are ahead
    EXPECT_FALSE(ahead.Continue(list, {})) << "files started and not taken";

    struct Pass {
        DigestsAsked asked;
        std::size_t files;
    };
    const Pass passes[] = {{{DigestKind::Sha512, false}, 30}, {{DigestKind::Sha1, false}, 7}, {{std::nullopt, true}, 45}};
    for (std::size_t pass = 0; pass < std::size(passes); ++pass) {
        SCOPED_TRACE(pass);
        const DigestsAsked asked = passes[pass].asked;
        if (pass > 0) {
            list.clear();
            for (std::size_t i = 0; i < passes[pass].files; ++i)
                list.push_back(i % 3 == 1 ? folder.Join(Numbered(u"gone", i))
                                          : folder.Write(Numbered(u"b", i), PatternBytes(i * 17 + pass)));
            ASSERT_TRUE(ahead.Continue(list, asked));
        }
        for (std::size_t i = pass == 0 ? 1 : 0; i < list.size(); ++i) {
            SCOPED_TRACE(i);
            const auto values = ahead.Take(i, wait);
            ASSERT_TRUE(values.has_value());
            const std::u16string path = list[i];
            const FileValues alone = CollectFileValues(sizeOnly, path, OpenAndLookAtFile(path), {}, {}, asked);
            ExpectSameValues(*values, alone);
            EXPECT_EQ(values->sha512, alone.sha512);
            EXPECT_EQ(values->nothingThere, !alone.size.has_value());
            EXPECT_EQ(values->md5.has_value(), asked.md5 && alone.size.has_value());
            EXPECT_EQ(values->sha512.has_value(), asked.named == DigestKind::Sha512);
        }
    }

    stop = true;
    list.clear();
    for (std::size_t i = 0; i < 5; ++i) list.push_back(folder.Join(Numbered(u"b", i * 3)));
    ASSERT_TRUE(ahead.Continue(list, {}));
    EXPECT_FALSE(ahead.Take(0, wait).has_value()) << "a stop starts no further file";
}

}  // namespace
}  // namespace hv
