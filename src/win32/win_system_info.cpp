// The system figures of Windows: processes, processors, memory, clock, locale.

#include "win32/win_system_info.h"

#include "processes/nt_snapshot.h"
#include "win32/library.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

#if defined(_WIN64)
// The native call fills its records in the calling program's pointer width, so the layout follows
// the build: a 32-bit program on 64-bit Windows still reads 32-bit records.
constexpr NtLayout OwnLayout = NtLayout::Bits64;
#else
constexpr NtLayout OwnLayout = NtLayout::Bits32;
#endif

// The core's decoder asks through a plain callable.
template <typename Fn>
NtQueryFn BindQuery(Fn ntQuery) {
    return [ntQuery](int32_t infoClass, void* buffer, uint32_t length, uint32_t* returnLength) {
        // The native call gets a real place for the length even when the caller passes none; it
        // starts at 0 in case the call leaves it untouched.
        ULONG written = 0;
        const LONG status = ntQuery(infoClass, buffer, length, &written);
        if (returnLength) *returnLength = written;
        return static_cast<int32_t>(status);
    };
}

uint64_t FileTimeValue(const FILETIME& time) {
    return FileTime{time.dwLowDateTime, time.dwHighDateTime}.Value();
}

uint32_t SystemInfoProcessors() {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

}  // namespace

std::string AnsiRoundTripToUtf8(const std::u16string& name) {
    // Equal unit sizes let the UTF-16 text be read in place as wchar_t, without a converted copy.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const auto* wide = reinterpret_cast<const wchar_t*>(name.data());
    const int length = static_cast<int>(name.size());
    if (length == 0) return {};
    // Each direction takes two calls, the first without a buffer to learn the size. The explicit
    // length leaves out the ending zero, so the sizes count text only: on code page 1252 "é" gives
    // ansiSize 1, then backSize 1, and two bytes of UTF-8.
    const int ansiSize =
        ::WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (ansiSize <= 0) return {};
    std::string ansi(ansiSize, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), ansiSize, nullptr, nullptr);
    const int backSize = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiSize, nullptr, 0);
    if (backSize <= 0) return {};
    std::wstring back(backSize, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiSize, back.data(), backSize);
    return Narrow(back);
}

MEMORYSTATUSEX BasicMemoryRecord() {
    // Zeroed first, because the basic status has no figure for ullAvailExtendedVirtual, which
    // stays 0.
    MEMORYSTATUSEX record{};
    record.dwLength = sizeof(MEMORYSTATUSEX);
    MEMORYSTATUS basic{};
    basic.dwLength = sizeof(MEMORYSTATUS);
    ::GlobalMemoryStatus(&basic);
    record.dwMemoryLoad = basic.dwMemoryLoad;
    record.ullTotalPhys = static_cast<DWORDLONG>(basic.dwTotalPhys);
    record.ullAvailPhys = static_cast<DWORDLONG>(basic.dwAvailPhys);
    record.ullTotalPageFile = static_cast<DWORDLONG>(basic.dwTotalPageFile);
    record.ullAvailPageFile = static_cast<DWORDLONG>(basic.dwAvailPageFile);
    record.ullTotalVirtual = static_cast<DWORDLONG>(basic.dwTotalVirtual);
    record.ullAvailVirtual = static_cast<DWORDLONG>(basic.dwAvailVirtual);
    return record;
}

MEMORYSTATUSEX GetGlobalMemoryRecord() {
    MEMORYSTATUSEX record{};
    record.dwLength = sizeof(MEMORYSTATUSEX);
    LibraryHandle kernel32(::LoadLibraryW(L"kernel32.dll"));
    if (kernel32) {
        using GlobalMemoryStatusExFunction = BOOL(WINAPI*)(LPMEMORYSTATUSEX);
        if (auto statusEx =
                ProcAs<GlobalMemoryStatusExFunction>(kernel32.get(), "GlobalMemoryStatusEx"))
            statusEx(&record);
        else
            record = BasicMemoryRecord();
    }
    // Had kernel32 not loaded, only dwLength would be set here, and GetMemoryLoad would answer 0.
    return record;
}

WinSystemInfo::WinSystemInfo() {
    // ntdll is part of every process; it is never freed.
    if (HMODULE ntdll = ::LoadLibraryW(L"ntdll.dll"))
        ntQuery_ = ProcAs<NtQuerySystemInformationFunction>(ntdll, "NtQuerySystemInformation");
}

uint32_t WinSystemInfo::GetTickCount() {
    // The leading :: reaches the system's function; without it the method would call itself. The
    // count wraps to 0 after about 49.7 days, so intervals need unsigned subtraction.
    return ::GetTickCount();
}

uint32_t WinSystemInfo::GetProcesses(ProcessSnapshot& processes) {
    if (!ntQuery_) {
        // Emptied so that the caller does not take an earlier snapshot for a new one.
        processes.clear();
        return 0;
    }
    // The qualified name picks the core's free function over this method of the same name.
    if (dialvane::GetProcesses(BindQuery(ntQuery_), OwnLayout, AnsiRoundTripToUtf8, snapshot_,
                               processes) == 0)
        return 0;
    // The system-wide times are read after the process list. If that fails, the snapshot is kept
    // as decoded and still counted.
    FILETIME idle{}, kernel{}, user{};
    if (::GetSystemTimes(&idle, &kernel, &user))
        TakeSystemTimes(processes, FileTimeValue(idle), FileTimeValue(kernel), FileTimeValue(user));
    return uint32_t(processes.size());
}

uint32_t WinSystemInfo::GetNumberProcessors() {
    // Without the native query the system's own count stands in; the core's
    // answer is never 0, as the accounting divides by it.
    return ntQuery_ ? dialvane::GetNumberProcessors(BindQuery(ntQuery_), OwnLayout)
                    : SystemInfoProcessors();
}

int64_t WinSystemInfo::GetMemoryLoad() {
    return GetGlobalMemoryRecord().dwMemoryLoad;
}

std::string WinSystemInfo::DecimalSeparator() {
    wchar_t separator[8] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                         std::size(separator));
    // The core parses and formats with this; never hand it an empty one.
    if (length <= 1) return ".";
    // The length counts the ending zero and is 0 on failure, so the test above catches both
    // failure and an empty text. A comma gives length 2, and one character is converted.
    return Narrow(std::wstring_view(separator, length - 1));
}

}  // namespace dialvane
