// A writer ended at random moments while it saves the settings again and
// again: the file must always read back as one whole version, and ended
// saves must not pile temporary files up beside it.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "killed_write_versions.h"
#include "temp_folder.h"
#include "win32/module_file.h"
#include "win32/utf8.h"
#include "win32/win_files.h"

namespace dialvane {
namespace {

using dialvane::testing::WholeVersion;
using testing::TempFolder;

// Fewer where each start takes seconds, as under emulation (DIALVANE_KILLS).
int Kills() {
    const char* given = std::getenv("DIALVANE_KILLS");
    const int kills = given ? std::atoi(given) : 0;
    return kills >= 2 ? kills : 200;
}
constexpr int Lanes = 2;
// Kills land up to this long after the writer has read the file: across
// several saves, and so in every step of one.
constexpr int LongestDelayUs = 15000;

// One run of killed_write_child.exe from the tests' folder; ended on the way
// out whatever happened.
class Writer {
  public:
    Writer(const std::string& file, const std::wstring& saves = L"") {
        static std::atomic<int> runs = 0;
        const std::wstring event = L"dialvane-killed-write-" +
                                   std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(++runs);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        std::string folder = ModuleFilePath();
        folder.erase(folder.find_last_of('\\') + 1);
        std::wstring command = L"\"" + Widen(folder + "killed_write_child.exe") + L"\" \"" +
                               Widen(file) + L"\" " + event + L" " + saves;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // Wine fails a start now and then on a busy machine: a writer that
        // never ran touched no file, so it is started again.
        for (int attempt = 0; ready_ && !started_ && attempt < 3; ++attempt) {
            started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &info_);
            if (!started_) startError_ = GetLastError();
        }
    }
    ~Writer() {
        if (started_) {
            if (Running()) Kill();
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
        if (ready_) CloseHandle(ready_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // True once it has read the file; false when it ended first or hangs.
    bool WaitUntilReady() {
        if (!started_) return false;
        HANDLE either[] = {ready_, info_.hProcess};
        return WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0;
    }
    // Why WaitUntilReady failed, in words.
    std::string WhyNotReady() {
        if (!started_) {
            return "it could not be started three times, error " + std::to_string(startError_);
        }
        if (Running()) return "it hangs before it has read the file";
        return "it ended first, exit code " + std::to_string(ExitCode().value_or(~0u));
    }
    bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    bool Kill() {
        return TerminateProcess(info_.hProcess, 9) &&
               WaitForSingleObject(info_.hProcess, 10000) == WAIT_OBJECT_0;
    }
    // Its exit code once it has ended by itself; nullopt when it hangs.
    std::optional<DWORD> ExitCode() {
        DWORD code = 0;
        if (!started_ || WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(info_.hProcess, &code)) {
            return std::nullopt;
        }
        return code;
    }

  private:
    HANDLE ready_ = nullptr;
    PROCESS_INFORMATION info_{};
    bool started_ = false;
    DWORD startError_ = 0;
};

// Sleeps the whole milliseconds and spins the rest, for kills that fall
// anywhere inside a save rather than on the scheduler's ticks.
void Wait(int us) {
    Sleep(DWORD(us / 1000));
    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    const LONGLONG end = now.QuadPart + frequency.QuadPart * (us % 1000) / 1000000;
    do QueryPerformanceCounter(&now);
    while (now.QuadPart < end);
}

// What a folder under the fixed temporary name makes saves go past.
constexpr const wchar_t* Blocker = L"Dialvane.ini.tmp";

// Everything in the folder but the settings file and a blocker of the test's.
std::vector<std::wstring> Strays(const TempFolder& folder, bool blocked = false) {
    std::vector<std::wstring> names = folder.Entries();
    std::erase(names, L"Dialvane.ini");
    if (blocked) std::erase(names, Blocker);
    return names;
}

std::string Joined(const std::vector<std::wstring>& names) {
    std::string all;
    for (const auto& name : names) all += (all.empty() ? "" : ", ") + Narrow(name);
    return all;
}

// One folder whose writers are ended one after another.
struct Lane {
    TempFolder folder;
    bool blocked = false;  // a folder stands under the fixed temporary name
    unsigned seed = 0;
    int32_t last = 0;  // the version read after the latest kill; 0 before any
    int leftStray = 0;
};

// Ends the lane's writers at random moments and checks the folder after each.
void EndWritersAtRandom(Lane& lane, int kills) {
    SCOPED_TRACE("seed " + std::to_string(lane.seed));
    const std::string path = lane.folder / L"Dialvane.ini";
    WinFiles files;
    std::mt19937 random(lane.seed);
    std::uniform_int_distribution<int> delayUs(0, LongestDelayUs);

    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer writer(path);
        ASSERT_TRUE(writer.WaitUntilReady())
            << "the writer was not ready: " << writer.WhyNotReady();
        Wait(delayUs(random));
        ASSERT_TRUE(writer.Running()) << "the writer stopped by itself";
        ASSERT_TRUE(writer.Kill());

        const auto contents = files.ReadFile(path);
        if (!contents) {
            ASSERT_EQ(lane.last, 0) << "the file is gone after version " << lane.last;
            continue;
        }
        const auto version = WholeVersion(*contents);
        ASSERT_TRUE(version) << contents->size() << " bytes that are no whole version, from \""
                             << contents->substr(0, 40) << "\"";
        ASSERT_GE(*version, lane.last) << "an older version came back";
        lane.last = *version;

        // The ended save may leave its own temporary file, but the next
        // save must clear or reuse it: never two.
        const auto strays = Strays(lane.folder, lane.blocked);
        ASSERT_LE(strays.size(), 1u) << Joined(strays);
        lane.leftStray += int(strays.size());
    }
}

// Ends `kills` writers in all, spread over the lanes, then lets one save
// run to its end in each.
void EndWritersInLanes(bool blocked, int kills) {
    // Starting a process under wine takes long: writers of separate folders
    // side by side keep the test short.
    std::array<Lane, Lanes> lanes;
    std::random_device device;
    for (Lane& lane : lanes) {
        lane.seed = device();
        lane.blocked = blocked;
        if (blocked) {
            ASSERT_TRUE(CreateDirectoryW((lane.folder.Path() / Blocker).c_str(), nullptr));
        }
    }
    {
        std::vector<std::thread> threads;
        for (Lane& lane : lanes) {
            threads.emplace_back(EndWritersAtRandom, std::ref(lane), kills / Lanes);
        }
        for (std::thread& thread : threads) thread.join();
    }

    for (Lane& lane : lanes) {
        EXPECT_GT(lane.last, 0) << "no save ever finished: the kills came too early";
        // One save that runs to its end leaves the folder with the file alone.
        const std::string path = lane.folder / L"Dialvane.ini";
        Writer writer(path, L"1");
        EXPECT_EQ(writer.ExitCode(), DWORD(0));
        EXPECT_EQ(WholeVersion(WinFiles().ReadFile(path).value_or("")), lane.last + 1);
        EXPECT_EQ(Joined(Strays(lane.folder, blocked)), "");
        if (blocked) {
            EXPECT_TRUE(WinFiles().DirectoryExists(lane.folder / Blocker));
        }
        std::cout << "[          ] " << kills / Lanes << " kills, " << lane.last
                  << " versions saved, " << lane.leftStray << " kills left a temporary file\n";
    }
}

TEST(KilledWrite, SettingsFileIsAlwaysOneWholeVersion) {
    EndWritersInLanes(false, Kills());
}

// Saves that go past a folder under the fixed temporary name: their own
// temporary file does not pile up either.
TEST(KilledWrite, SettingsFileStaysWholeWhenTheTemporaryNameIsAFolder) {
    EndWritersInLanes(true, Kills() / 2);
}

// The file that a save ended before its move may leave behind.
TEST(KilledWrite, NextSaveTakesOverTheTemporaryFileOfAKilledOne) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    std::ofstream(folder.Path() / L"Dialvane.ini.tmp", std::ios::binary) << "left by an ended save";
    WinFiles files;
    files.SaveFile(path, "0\r\n");
    EXPECT_EQ(files.ReadFile(path), "0\r\n");
    EXPECT_EQ(Joined(Strays(folder)), "");
}

}  // namespace
}  // namespace dialvane
