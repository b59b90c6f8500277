// The built binaries of the distribution tree as Windows reads them: the
// program's manifest (its RT_MANIFEST resource, parsed as XML) and the
// version records of the program (the project's version) and the library (its own).
#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace {

using hv::testing::BuildTreePath;
using hv::testing::VersionString;
using hv::ScopedCom;
using hv::ScopedModule;

// Checks the built program and library as files on disk, without running either. The manifest
// tests pull resource 1 out of the program as bytes, load it into an XML document in SetUp and
// compare what XPath queries select with expected lists. The activation test gives the same
// resource to the system and reads back the assemblies it resolved, and the remaining tests read
// version records and the raw PE headers. Tests open the files afresh; what the manifest tests
// share is the COM apartment, which must be open before a document is created and outlive it.
std::wstring DistPath(const char* unixPath) { return hv::W(BuildTreePath(unixPath)); }

// Takes its own copy, so the caller's string stays as it was. Used where case carries no meaning:
// GUIDs and assembly names.
std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// The bytes of the program's manifest, as the loader finds them.
std::string ManifestOf(const std::wstring& program) {
    // Mapped as data only: no entry point runs and no imports are resolved, yet the resource
    // functions accept the handle.
    const ScopedModule library(
        ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    // A file that cannot be opened and one without the resource both give an empty string, which
    // SetUp turns into a failure.
    if (!library) return {};
    const HMODULE module = library.Get();
    std::string bytes;
    // Id 1 is the manifest Windows uses when it starts an executable.
    if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const DWORD size = ::SizeofResource(module, found);
        // LockResource points into the mapped module, so the bytes are copied out before library
        // unloads it on return. The size has to come from SizeofResource, as a resource has no
        // terminator.
        if (HGLOBAL loaded = ::LoadResource(module, found))
            if (const void* data = ::LockResource(loaded)) bytes.assign(static_cast<const char*>(data), size);
    }
    return bytes;
}


// Owns one BSTR, the length-prefixed string that COM interfaces expect; a plain wchar_t pointer
// lacks the prefix. Copying is deleted because two owners would free the same string.
class Bstr {
public:
    explicit Bstr(const std::wstring& text) : s_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr() = default;
    ~Bstr() { ::SysFreeString(s_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // Lends the string for a call; ownership stays here, so the receiver must not free it.
    operator BSTR() const { return s_; }
    // For out parameters. The callee overwrites the pointer without freeing what was there, so
    // call this on an empty Bstr only, as Select does with a new one for each node.
    BSTR* Out() { return &s_; }
    // A null BSTR counts as an empty string by COM convention, hence the test before building from
    // the pointer.
    std::wstring Text() const { return s_ ? std::wstring(s_, ::SysStringLen(s_)) : std::wstring(); }

private:
    BSTR s_ = nullptr;
};

// Makes no copy, so the result can be passed as a temporary while the Bstr behind it lives.
// Clearing it would free the string, and ~Bstr would then free it again.
VARIANT StringVariant(BSTR text) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;  // borrowed: the caller keeps it alive and does not clear v
    return v;
}

// The manifest as an XML document (the system's own parser), queried by XPath
// with a prefix for each namespace a manifest uses.
class ManifestDocument : public ::testing::Test {
protected:
    // Opened once for the suite. Each fixture releases its document when it is destroyed, which is
    // before TearDownTestSuite closes COM.
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }

    // Builds a fresh document for each test. A fatal assertion here keeps the test body from
    // running, so Select can rely on a loaded doc_.
    void SetUp() override {
        const std::string text = ManifestOf(DistPath(HV_DIST_DIR "/Hashvane/Hashvane.exe"));
        ASSERT_FALSE(text.empty()) << "no RT_MANIFEST resource 1 in Hashvane.exe";
        // The headers declare these identifiers without a library defining them.
        CLSID document{};
        IID document2{};
        ASSERT_EQ(::CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &document), S_OK);
        // Must name the interface doc_ is declared with: the cast to void** below hides a mismatch
        // from the compiler.
        ASSERT_EQ(::IIDFromString(L"{2933BF95-7B36-11D2-B20E-00C04F983E60}", &document2), S_OK);
        ASSERT_EQ(::CoCreateInstance(document, nullptr, CLSCTX_INPROC_SERVER, document2,
                                     reinterpret_cast<void**>(doc_.Out())),
                  S_OK);
        // With asynchronous loading, load could return before parsing is done and the queries
        // would race it.
        doc_->put_async(VARIANT_FALSE);
        doc_->put_validateOnParse(VARIANT_FALSE);
        // MSXML 3 defaults to its older pattern language, so XPath has to be chosen before the
        // first query.
        const Bstr language(L"SelectionLanguage"), xpath(L"XPath");
        ASSERT_EQ(doc_->setProperty(language, StringVariant(xpath)), S_OK);
        // An unprefixed name in XPath 1.0 means "no namespace" and would miss the manifest's
        // elements. These prefixes serve the queries alone and need not match those in the
        // manifest.
        const Bstr namespaces(L"SelectionNamespaces");
        const Bstr prefixes(
            L"xmlns:a='urn:schemas-microsoft-com:asm.v1' xmlns:v3='urn:schemas-microsoft-com:asm.v3' "
            L"xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
            L"xmlns:ws='http://schemas.microsoft.com/SMI/2005/WindowsSettings'");
        ASSERT_EQ(doc_->setProperty(namespaces, StringVariant(prefixes)), S_OK);
        // The manifest is UTF-8; the parser reads it from the bytes themselves.
        SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(text.size()));
        ASSERT_NE(array, nullptr);
        // Written straight through pvData without locking, as nothing else holds the new array
        // yet.
        std::copy(text.begin(), text.end(), static_cast<char*>(array->pvData));
        VARIANT source;
        ::VariantInit(&source);
        source.vt = VT_ARRAY | VT_UI1;
        // From here the variant owns the array; VariantClear after the load destroys it, so there
        // is no separate SafeArrayDestroy.
        source.parray = array;
        VARIANT_BOOL loaded = VARIANT_FALSE;
        doc_->load(source, &loaded);
        ::VariantClear(&source);
        ASSERT_EQ(loaded, VARIANT_TRUE) << "the manifest is not well-formed XML:\n" << text;
    }

    // The text of every node the expression selects, in document order.
    std::vector<std::wstring> Select(const wchar_t* expression) {
        std::vector<std::wstring> values;
        ScopedCom<IXMLDOMNodeList> nodes;
        const Bstr query(expression);
        // A failed query gives a marker value, not an empty list: one case expects no nodes at
        // all, and a broken expression would otherwise pass it.
        if (doc_->selectNodes(query, nodes.Out()) != S_OK || !nodes) return {L"(the expression failed)"};
        for (;;) {
            ScopedCom<IXMLDOMNode> node;
            // The end of the list shows as a result other than S_OK with a null node. Each round
            // has its own ScopedCom, so a node is released before the next is fetched.
            if (nodes->nextNode(node.Out()) != S_OK || !node) break;
            Bstr text;
            node->get_text(text.Out());
            values.push_back(text.Text());
        }
        return values;
    }

    ScopedCom<IXMLDOMDocument2> doc_;
};

// Brackets keep the item boundaries visible: {a, b} gives "[a][b]" and an empty list gives "", so
// one string comparison covers count, order and content.
std::wstring Joined(const std::vector<std::wstring>& values) {
    std::wstring out;
    for (const auto& v : values) out += L"[" + v + L"]";
    return out;
}

TEST_F(ManifestDocument, DeclaresWhatTheProgramNeedsOfWindows) {
    // The empty wide literal joins with the narrow one from the macro and makes the whole literal
    // wide.
    const std::wstring version = L"" HV_VERSION_QUAD;
    const struct {
        const char* what;
        const wchar_t* xpath;
        std::vector<std::wstring> values;
    } cases[] = {
        {"the program, at the project's version",
         L"/a:assembly/a:assemblyIdentity[@type='win32' and @name='Hashvane' and @processorArchitecture='x86']"
         L"/@version",
         {version}},
        {"Common Controls 6",
         L"/a:assembly/a:dependency/a:dependentAssembly/a:assemblyIdentity[@type='win32'"
         L" and @name='Microsoft.Windows.Common-Controls' and @publicKeyToken='6595b64144ccf1df'"
         L" and (@processorArchitecture='x86' or @processorArchitecture='*')]/@version",
         {L"6.0.0.0"}},
        {"runs as the user who starts it",
         L"/a:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel/@level",
         {L"asInvoker"}},
        {"system-aware resolution",
         L"/a:assembly/v3:application/v3:windowsSettings/ws:dpiAware", {L"true"}},
        {"no later setting overrides that level", L"//*[local-name()='dpiAwareness']", {}},
    };
    // The whole list must match: a missing node gives "" and a setting declared twice gives
    // "[x][x]", and both fail. The last case ignores namespaces through local-name(), so it finds
    // the element under whatever schema it is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Joined(Select(c.xpath)), Joined(c.values));
    }
}

TEST_F(ManifestDocument, SupportsWindows7To11) {
    std::vector<std::wstring> ids;
    for (const auto& id : Select(L"/a:assembly/c:compatibility/c:application/c:supportedOS/@Id"))
        ids.push_back(Lower(id));
    // The order of the entries in the manifest is free, so both sides are compared sorted. The
    // expected list must therefore stay in ascending order and in lower case; a surplus or
    // repeated Id still fails.
    std::sort(ids.begin(), ids.end());
    const std::vector<std::wstring> expected = {
        L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        L"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    EXPECT_EQ(Joined(ids), Joined(expected));
}

// The loader takes the manifest as it is: the activation context it makes of
// it holds the program and Common Controls 6 (the version the system has).
TEST(ManifestActivation, BringsCommonControls6) {
    const std::wstring program = DistPath(HV_DIST_DIR "/Hashvane/Hashvane.exe");
    ACTCTXW context{};
    context.cbSize = sizeof(context);
    // Without this flag lpResourceName is ignored.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE activation = ::CreateActCtxW(&context);
    // Failure is INVALID_HANDLE_VALUE here, not null.
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    // Each answer carries its strings behind it: ask for its size first.
    SIZE_T needed = 0;
    ::QueryActCtxW(0, activation, nullptr, ActivationContextDetailedInformation, nullptr, 0, &needed);
    // Never smaller than the fixed structure: if the size query fails and needed stays 0, the
    // zeroed buffer still reads as ulAssemblyCount 0 and the loop is skipped.
    std::vector<BYTE> detailBuffer(std::max<SIZE_T>(needed, sizeof(ACTIVATION_CONTEXT_DETAILED_INFORMATION)));
    EXPECT_TRUE(::QueryActCtxW(0, activation, nullptr, ActivationContextDetailedInformation, detailBuffer.data(),
                               detailBuffer.size(), nullptr));
    const auto* details = reinterpret_cast<ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detailBuffer.data());
    std::vector<std::wstring> identities;
    // Assemblies count from 1, with the program itself first, so the last index equals
    // ulAssemblyCount.
    for (DWORD index = 1; index <= details->ulAssemblyCount; ++index) {
        needed = 0;
        ::QueryActCtxW(0, activation, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        const auto* assembly = reinterpret_cast<ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
        // The order of the conditions matters: assembly is read only once the buffer is known to
        // hold the structure and the query has filled it. The identity string lies in that same
        // buffer, so it is copied before the buffer goes.
        if (needed >= sizeof(*assembly) &&
            ::QueryActCtxW(0, activation, &index, AssemblyDetailedInformationInActivationContext, buffer.data(),
                           needed, nullptr) &&
            assembly->lpAssemblyEncodedAssemblyIdentity)
            identities.push_back(Lower(assembly->lpAssemblyEncodedAssemblyIdentity));
    }
    ::ReleaseActCtx(activation);
    // Checked after the context is released, since a fatal assertion leaves the test at once. An
    // assembly skipped above shows up here as a wrong count.
    ASSERT_EQ(identities.size(), 2u) << Joined(identities);
    // rfind from position 0 is a prefix test, and the comma closes the name, so a longer name
    // beginning the same way does not match.
    EXPECT_EQ(identities[0].rfind(L"hashvane,", 0), 0u) << identities[0];
    EXPECT_EQ(identities[1].rfind(L"microsoft.windows.common-controls,", 0), 0u) << identities[1];
    EXPECT_NE(identities[1].find(L"version=\"6."), std::wstring::npos) << identities[1];
}

// The program carries the project's version, the library its own.
TEST(VersionRecords, EachBinaryCarriesItsVersion) {
    const struct {
        const char* binary;
        std::wstring version;
        DWORD high, low;
    } cases[] = {
        {HV_DIST_DIR "/Hashvane/Hashvane.exe", L"" HV_VERSION_QUAD, (HV_VERSION_MAJOR << 16) | HV_VERSION_MINOR,
         static_cast<DWORD>(HV_VERSION_PATCH) << 16},
        {HV_DIST_DIR "/Librarys/hanshift.dll", L"" HV_HANSHIFT_VERSION_QUAD, 3u << 16, 0},
    };
    // Ties the macro to the number written out in the table: when the library's version changes,
    // this fails until the row is updated too.
    EXPECT_EQ(std::wstring(L"" HV_HANSHIFT_VERSION_QUAD), L"3.0.0.0");
    for (const auto& [binary, version, high, low] : cases) {
        SCOPED_TRACE(binary);
        const std::wstring path = DistPath(binary);
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u);
        std::vector<BYTE> info(size);
        ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
        // Will point into info, not to a copy, so info must outlive it.
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, high);
        EXPECT_EQ(fixed->dwFileVersionLS, low);
        EXPECT_EQ(fixed->dwProductVersionMS, high);
        EXPECT_EQ(fixed->dwProductVersionLS, low);
        // The strings are stored apart from the fixed numbers above, so either can be wrong while
        // the other is right.
        EXPECT_EQ(VersionString(info, L"FileVersion"), version);
        EXPECT_EQ(VersionString(info, L"ProductVersion"), version);
        EXPECT_EQ(VersionString(info, L"ProductName"), L"Hashvane");
    }
}

// The program may use the whole 4 GB a 64-bit Windows gives a 32-bit process,
// and sees the real Windows folder on a Remote Desktop host.
TEST(ProgramHeader, LargeAddressAwareAndTerminalServerAware) {
    const std::wstring program = DistPath(HV_DIST_DIR "/Hashvane/Hashvane.exe");
    hv::ScopedFile file(::CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    std::vector<BYTE> head(4096);
    DWORD got = 0;
    ASSERT_TRUE(::ReadFile(file.Get(), head.data(), static_cast<DWORD>(head.size()), &got, nullptr));
    IMAGE_DOS_HEADER dos{};
    std::memcpy(&dos, head.data(), sizeof(dos));
    // The NT headers must end inside the bytes really read before they are copied. With e_lfanew
    // 128, 128 + 248 = 376, so more than 376 bytes must have arrived.
    ASSERT_LT(static_cast<std::size_t>(dos.e_lfanew) + sizeof(IMAGE_NT_HEADERS32), got);
    IMAGE_NT_HEADERS32 nt{};
    std::memcpy(&nt, head.data() + dos.e_lfanew, sizeof(nt));
    ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    // The two flags live in different headers, this one in the file header and the next in the
    // optional header; only the one bit is tested in each.
    EXPECT_NE(nt.FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0);
    EXPECT_NE(nt.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, 0);
}

}  // namespace
