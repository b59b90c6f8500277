# The imports known to be in Windows 7 SP1 as it shipped (without the 2011
# loader update or any later one), by DLL: the calls this program and
# hanshift.dll make, each checked against Windows 7. A call missing here fails
# the build until it is checked and added; one Windows 7 lacks is looked up at
# run time instead (GetProcAddress), as SetDefaultDllDirectories is.
set(HV_WIN7_ADVAPI32
    CryptAcquireContextW CryptCreateHash CryptDestroyHash CryptGetHashParam CryptHashData CryptReleaseContext)
set(HV_WIN7_COMCTL32
    InitCommonControlsEx)
set(HV_WIN7_COMDLG32
    GetOpenFileNameW GetSaveFileNameW)
set(HV_WIN7_GDI32
    BitBlt CreateCompatibleBitmap CreateCompatibleDC CreateDIBSection CreateFontIndirectW CreateFontW CreatePen
    CreateRectRgn CreateSolidBrush DeleteDC DeleteObject EnumFontFamiliesExW ExtTextOutW GetBkColor GetCurrentObject
    GetDeviceCaps GetObjectW GetStockObject GetTextColor GetTextExtentExPointW GetTextExtentPoint32W GetTextMetricsW
    RoundRect SelectClipRgn SelectObject SetBkColor SetBkMode SetBrushOrgEx SetStretchBltMode SetTextColor
    SetWindowOrgEx StretchBlt TextOutW)
set(HV_WIN7_KERNEL32
    AcquireSRWLockExclusive AcquireSRWLockShared AddVectoredExceptionHandler CloseHandle CompareStringOrdinal
    CreateEventA CreateEventW CreateFileW CreateProcessW CreateSemaphoreA DeleteCriticalSection DeleteFileW
    DuplicateHandle EnterCriticalSection FileTimeToSystemTime FindClose FindFirstFileExW FindFirstFileW FindNextFileW
    FindResourceW FlushFileBuffers FormatMessageA FormatMessageW FreeLibrary FreeResource GetCommandLineW
    GetCurrentProcess GetCurrentProcessId GetCurrentThread GetCurrentThreadId GetDateFormatEx GetDriveTypeW
    GetErrorMode GetFileAttributesExW GetFileAttributesW GetFileInformationByHandle GetFileInformationByHandleEx
    GetFileSizeEx SetFilePointerEx CreateDirectoryW GetFileTime GetFileType GetFullPathNameW GetHandleInformation GetLastError GetLocalTime GetModuleFileNameW
    GetModuleHandleA GetModuleHandleExW GetModuleHandleW GetProcAddress GetProcessAffinityMask GetShortPathNameW
    GetStartupInfoW GetSystemDefaultLCID GetSystemDirectoryW GetSystemInfo GetSystemTimeAsFileTime GetThreadContext
    GetThreadPriority GetTickCount64 GetTimeFormatEx GetWindowsDirectoryW GlobalAlloc GlobalFree GlobalLock GlobalSize
    GlobalUnlock InitializeCriticalSection IsDBCSLeadByteEx IsDebuggerPresent IsWow64Process LeaveCriticalSection
    LoadLibraryA LoadLibraryExW LoadLibraryW LoadResource LocalFree LockResource MoveFileExW MulDiv
    MultiByteToWideChar OpenProcess OutputDebugStringA OutputDebugStringW QueryPerformanceCounter
    QueryPerformanceFrequency RaiseException ReadFile ReleaseSemaphore
    ReleaseSRWLockExclusive ReleaseSRWLockShared RemoveVectoredExceptionHandler ReplaceFileW ResetEvent ResumeThread
    SetCurrentDirectoryW SetDllDirectoryW SetErrorMode SetEvent SetLastError SetProcessAffinityMask SetThreadContext
    SetThreadPriority SetUnhandledExceptionFilter SizeofResource Sleep SleepConditionVariableSRW SuspendThread
    SystemTimeToTzSpecificLocalTime TlsAlloc TlsGetValue TlsSetValue TryEnterCriticalSection VirtualProtect
    VirtualQuery WaitForMultipleObjects WaitForSingleObject WakeAllConditionVariable WakeConditionVariable
    WideCharToMultiByte WriteFile)
set(HV_WIN7_MSVCRT
    __mb_cur_max __p__commode __p__fmode __p__wcmdln __set_app_type __setusermatherr __wgetmainargs __winitenv
    _amsg_exit _beginthreadex _cexit _close _endthreadex _errno _initterm _iob _onexit _read _setjmp3 _strdup _ultoa
    abort atoi calloc exit fprintf fputc fputs fputwc free fwprintf fwrite localeconv longjmp malloc memchr memcmp
    memcpy memmove memset printf realloc setlocale signal strchr strcmp strerror strlen strncmp vfprintf wcslen)
set(HV_WIN7_OLE32
    CoCreateInstance CoTaskMemFree OleInitialize OleUninitialize)
set(HV_WIN7_OLEAUT32
    SysAllocStringLen SysFreeString SysStringLen VariantClear VariantInit)
set(HV_WIN7_SHELL32
    CommandLineToArgvW DragAcceptFiles DragFinish DragQueryFileW SHBrowseForFolderW ShellExecuteW
    SHGetPathFromIDListEx SHGetFolderPathW)
set(HV_WIN7_USER32
    AppendMenuW BeginPaint BringWindowToTop CallWindowProcW ClientToScreen CloseClipboard CreateCaret CreatePopupMenu
    CreateWindowExW DefWindowProcW DestroyCaret DestroyIcon DestroyMenu DestroyWindow DispatchMessageW DrawIconEx
    EmptyClipboard EnableWindow EndPaint FillRect GetCapture GetClassInfoExW GetClassNameW GetClientRect
    GetClipboardData GetDC GetDlgCtrlID GetKeyState GetMenuItemCount GetMenuItemInfoW GetMessageW GetParent
    GetQueueStatus GetScrollInfo GetSubMenu GetSysColor GetSysColorBrush GetSystemMetrics GetWindowLongW
    GetWindowPlacement GetWindowRect GetWindowTextLengthW GetWindowTextW InvalidateRect IsClipboardFormatAvailable
    IsIconic IsWindow IsWindowEnabled IsZoomed KillTimer LoadCursorW LoadImageW LoadMenuW LockWindowUpdate
    MsgWaitForMultipleObjectsEx OpenClipboard PeekMessageW PostMessageW PostQuitMessage PtInRect RegisterClassExW
    RegisterWindowMessageW ReleaseCapture ReleaseDC SendMessageW SetCapture SetCaretPos SetClipboardData SetCursor
    SetFocus SetForegroundWindow SetScrollInfo SetTimer SetWindowLongW SetWindowPos SetWindowRgn SetWindowTextW
    ShowCaret ShowWindow SystemParametersInfoW TrackPopupMenu TranslateMessage UpdateWindow
    GetActiveWindow GetFocus GetNextDlgTabItem IsChild IsDialogMessageW IsWindowVisible MapWindowPoints NotifyWinEvent
    RedrawWindow)
set(HV_WIN7_VERSION
    GetFileVersionInfoSizeW GetFileVersionInfoW VerQueryValueW)
