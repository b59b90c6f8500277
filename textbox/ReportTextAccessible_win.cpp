/*
 * Answers a window's accessibility request with a small COM object that holds nothing but the
 * window handle and a reference count. Each query checks its out pointer, the child id and that
 * the window still exists, then reads the answer afresh through window messages and system calls.
 * The box is presented as one element without children, so the box itself is the single child id
 * accepted. The system library that packs the object into a message result is loaded on first
 * need, and without it the request goes unanswered.
 */
#include "textbox/ReportTextAccessible_win.hpp"

#include <oleacc.h>

#include <atomic>
#include <string>

namespace hv {

namespace {

// The accessibility library is taken from the system folder when a reader
// first asks, so a program no reader looks at never loads it.
struct Oleacc {
    decltype(&::LresultFromObject) lresultFromObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) objectFromWindow = nullptr;
};

// The static is filled once, even if two threads ask together. When the load or a lookup fails the
// pointer stays null for the rest of the process, so callers test it before use. The module is not
// freed, which keeps the pointers valid.
const Oleacc& Library() {
    static const Oleacc library = [] {
        Oleacc found;
        HMODULE module = ::LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) return found;
        found.lresultFromObject = reinterpret_cast<decltype(&::LresultFromObject)>(
            reinterpret_cast<void*>(::GetProcAddress(module, "LresultFromObject")));
        found.objectFromWindow = reinterpret_cast<decltype(&::AccessibleObjectFromWindow)>(
            reinterpret_cast<void*>(::GetProcAddress(module, "AccessibleObjectFromWindow")));
        return found;
    }();
    return library;
}

// A text the box gives as it gives its own: first its length, then the text.
std::wstring TextOf(HWND box, UINT lengthMsg, UINT getMsg) {
    // For the accessible name both messages are the same one: with no room and no buffer it
    // returns the length, and with a buffer it copies.
    const auto length = static_cast<std::size_t>(::SendMessageW(box, lengthMsg, 0, 0));
    std::wstring text(length, L'\0');
    if (length == 0) return text;
    // The room counts the ending null, which lands on the string's own terminator just after its
    // last character.
    const auto got =
        static_cast<std::size_t>(::SendMessageW(box, getMsg, length + 1, reinterpret_cast<LPARAM>(text.data())));
    // The text may have changed between the two messages, so the string is cut to what was copied
    // and never grows past the first length.
    text.resize(std::min(got, length));
    return text;
}

// The caller owns the string and frees it. An empty text still gives an allocated empty string
// with S_OK, which differs from the null that goes with S_FALSE.
HRESULT Answer(const std::wstring& text, BSTR* out) {
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Lives on the heap and deletes itself at the last Release, so it must not be put on the stack or
// deleted directly.
class BoxAccessible final : public IAccessible {
public:
    explicit BoxAccessible(HWND box) : box_(box) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer serves
        // all three.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: readers use the vtable.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        // The parent is the window's own standard object, the frame around the client area that
        // this object stands for.
        const auto from = Library().objectFromWindow;
        if (!from) return S_FALSE;
        return from(box_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (child) *child = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Check has already cleared the out pointer, so an early return leaves null there and not
        // an old value.
        if (const HRESULT checked = Check(child, name); checked != S_OK) return checked;
        return Answer(TextOf(box_, kTextBoxGetAccessibleName, kTextBoxGetAccessibleName), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (const HRESULT checked = Check(child, value); checked != S_OK) return checked;
        return Answer(TextOf(box_, WM_GETTEXTLENGTH, WM_GETTEXT), value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return Nothing(child, text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        ::VariantInit(role);
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        ::VariantInit(state);
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        // The style is read on each call because a box can be switched to read-only during its
        // life.
        const LONG style = ::GetWindowLongW(box_, GWL_STYLE);
        long bits = STATE_SYSTEM_FOCUSABLE;
        // GetFocus knows just the calling thread's focus, so the focused bit is set only when
        // asked on the thread that has the focus.
        if (::GetFocus() == box_) bits |= STATE_SYSTEM_FOCUSED;
        if (style & ES_READONLY) bits |= STATE_SYSTEM_READONLY;
        if (!::IsWindowEnabled(box_)) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (!::IsWindowVisible(box_)) bits |= STATE_SYSTEM_INVISIBLE;
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return Nothing(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return Nothing(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        ::VariantInit(focus);
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        // S_FALSE with an empty variant says that nothing in this object has the focus.
        if (::GetFocus() != box_) return S_FALSE;
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection) ::VariantInit(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override { return Nothing(child, text); }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        // Other selection flags are accepted and do nothing, since there are no children to
        // select.
        if (flags & SELFLAG_TAKEFOCUS) ::SetFocus(box_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        // Client coordinates start at 0,0; mapping both corners to the null window turns them into
        // the screen coordinates that accessibility clients expect.
        RECT client{};
        ::GetClientRect(box_, &client);
        ::MapWindowPoints(box_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        *left = client.left;
        *top = client.top;
        *width = client.right - client.left;
        *height = client.bottom - client.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) ::VariantInit(end);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        ::VariantInit(hit);
        if (!Alive()) return CO_E_OBJNOTCONNECTED;
        RECT client{};
        ::GetClientRect(box_, &client);
        ::MapWindowPoints(box_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // PtInRect leaves out the right and bottom edges: a box from 10 to 110 is hit at 109 and
        // missed at 110.
        if (!::PtInRect(&client, POINT{x, y})) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    bool Alive() const { return ::IsWindow(box_) != FALSE; }
    // The shared opening of the string getters. The pointer is tested before it is cleared, and it
    // is cleared before any failure can return, so a caller never reads an unset string.
    HRESULT Check(const VARIANT& child, BSTR* out) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsSelf(child)) return E_INVALIDARG;
        return Alive() ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    // For properties the box does not have: a valid question gets S_FALSE and null, a bad one
    // keeps its own error.
    HRESULT Nothing(const VARIANT& child, BSTR* out) const {
        const HRESULT checked = Check(child, out);
        return checked == S_OK ? S_FALSE : checked;
    }

    HWND box_;
    // Starts at one, the creator's reference, which is given up after the object has been handed
    // over.
    std::atomic<ULONG> references_{1};
};

}  // namespace

LRESULT AnswerAccessibleObject(HWND box, WPARAM wp, LPARAM lp) {
    // OBJID_CLIENT is a negative 32-bit number. Cutting lParam to LONG makes the comparison hold
    // whether a 64-bit value arrives sign-extended or zero-extended.
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    const auto lresultFromObject = Library().lresultFromObject;
    if (!lresultFromObject) return 0;
    BoxAccessible* object = nullptr;
    // An exception must not leave through the window procedure that asks, so a failed allocation
    // becomes 0, the same as no answer.
    try {
        object = new BoxAccessible(box);
    } catch (...) {
        return 0;
    }
    // The answer holds its own reference; ours goes.
    const LRESULT answer = lresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
    object->Release();
    // Failures come back as negative HRESULT values; passing one on would look like an object, so
    // they become 0.
    return answer > 0 ? answer : 0;
}

}  // namespace hv
