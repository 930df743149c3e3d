// bootlace: registers the gauge to start at login, or removes that
// registration, as its XDG autostart entry. The gauge starts it with
//   bootlace 1 TITLE PROGRAM   write the entry TITLE.desktop starting PROGRAM
//   bootlace 0 TITLE           remove that entry
// Without TITLE it works for "dialvane" beside itself. It only writes the
// program's path into the entry; it never runs anything. The gauge waits for
// its exit code (bootlace_exit.h) and tells the person what went wrong.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialvane_version.h"
#include "linux/autostart_file.h"
#include "linux/bootlace_exit.h"
#include "linux/desktop_entry.h"
#include "linux/icon_theme.h"
#include "linux/xdg_dirs.h"

namespace {

constexpr const char* DefaultTitle = "dialvane";
// What session settings list the default entry as; another title is its own name.
constexpr const char* DefaultName = "Dialvane";

int Usage() {
    std::fputs("usage: bootlace 1 [TITLE PROGRAM] | bootlace 0 [TITLE]\n", stderr);
    return dialvane::BootlaceBadArguments;
}

int Failed(dialvane::BootlaceExit code, const std::string& error) {
    std::fprintf(stderr, "bootlace: %s\n", error.c_str());
    return code;
}

// The program "dialvane" in this program's own folder.
std::string SiblingGauge() {
    std::vector<char> self(4096);
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return {};
    std::string path(self.data(), std::size_t(n));
    return path.substr(0, path.rfind('/') + 1) + DefaultTitle;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args[0] != "1" && args[0] != "0")) return Usage();
    const bool add = args[0] == "1";
    if (args.size() > (add ? 3u : 2u) || (add && args.size() == 2)) return Usage();

    using namespace dialvane;
    const std::string title = args.size() > 1 ? args[1] : DefaultTitle;
    if (!AutostartFolder()) {
        return Failed(BootlaceNoAutostartFolder, "neither XDG_CONFIG_HOME nor HOME is absolute");
    }
    const auto entry = AutostartEntryPath(title);
    if (!entry) return Failed(BootlaceBadTitle, "\"" + title + "\" is no plain name");

    std::string error;
    if (!add) return RemoveFile(*entry, error) ? BootlaceDone : Failed(BootlaceWriteFailed, error);

    const std::string program = args.size() > 2 ? args[2] : SiblingGauge();
    if (program.empty() || program.front() != '/') {
        return Failed(BootlaceBadArguments, "the program's path must be absolute");
    }
    const std::string text =
        AutostartEntryText(title == DefaultTitle ? DefaultName : title, program,
                           DIALVANE_FILE_DESCRIPTION, AutostartIconName());
    const std::string folder = entry->substr(0, entry->rfind('/'));
    if (!MakeFolders(folder, error) || !WriteFileAtomically(*entry, text, error)) {
        return Failed(BootlaceWriteFailed, error);
    }
    return BootlaceDone;
}
