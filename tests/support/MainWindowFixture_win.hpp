#pragma once
// The main window as the window tests open it: a real Common_MD5_View,
// created hidden on a clean slate (language mode unset, nothing on the
// clipboard that a report would take for an expected value, no dialog unless
// a test asks for one, input looked at before every item of a long report),
// and a scratch folder for the files it reports.
#include <gtest/gtest.h>

#include <string>

#include "app/Common_MD5_View.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "runtime/Clipboard_win.hpp"
#include "script/LanguageMode.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv::testing {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageMode.clear();
        EmptyTheClipboard(nullptr);
        view_.SettingsFile = scratch_.Join(u"settings.ini");  // the user's own stay as they are
        ASSERT_TRUE(view_.Create());
        view_.BrowseFolder = nullptr;
        // Each report looks at the input before every item, so a test knows
        // which item a click it posts is seen before.
        view_.InputLookEveryMs = 0;
    }
    void TearDown() override {
        if (view_.Hwnd()) ::DestroyWindow(view_.Hwnd());
        PumpMessages();  // the window's end asks the program to end: not ours to obey
        LanguageMode.clear();
        FolderFiles.clear();
        // Nor does a case leave a hash there for a program a later test starts.
        EmptyTheClipboard(nullptr);
    }

    // The box's whole text after a report of one file, or of a folder's tree.
    std::u16string ReportOf(const std::u16string& path) {
        view_.CurrentFile = path;
        view_.ReportFile();
        return view_.Text1.Text();
    }
    std::u16string FolderReportOf(const std::u16string& folder) {
        view_.CurrentFolder = folder;
        view_.ReportFolder();
        return view_.Text1.Text();
    }
    // The box's whole text after a report of one file with `clipboard` on
    // the clipboard (what a report checks its file against).
    std::u16string ReportWithClipboard(const std::u16string& clipboard, const std::u16string& path) {
        EXPECT_TRUE(PutTextOnClipboard(nullptr, clipboard));
        view_.Text1.SetText(u"");
        return ReportOf(path);
    }
    // Every line of the block on.
    void CheckAll() {
        for (CheckBox* c : {&view_.Check1, &view_.Check2, &view_.Check3, &view_.Check4, &view_.Check5, &view_.Check6})
            c->SetValue(1);
    }

    Common_MD5_View view_;
    ScratchFolder scratch_;
};

}  // namespace hv::testing
