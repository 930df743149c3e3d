// The writer that the killed-write test kills: saves numbered versions of the
// settings through the Linux file layer, one after another, until it is killed.
//
//   killed_write_child FILE [SAVES]
//
// It goes on from the version that FILE holds, says "ready" by one byte on
// its standard output once it has read it, and stops by itself only after
// SAVES saves when that is given.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "killed_write_versions.h"
#include "qt/qt_files.h"
#include "shell/settings_file.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    dialvane::QtFiles files;
    dialvane::Settings settings;
    dialvane::SettingsFile file(files, argv[1]);
    const long saves = argc > 2 ? std::atol(argv[2]) : -1;

    int32_t n = file.Read(settings) ? settings.Location.X : 0;
    if (::write(STDOUT_FILENO, "r", 1) != 1) return 3;
    for (long done = 0; saves < 0 || done < saves; ++done) {
        settings = dialvane::testing::SettingsVersion(++n);
        file.Save(settings);
    }
    return 0;
}
