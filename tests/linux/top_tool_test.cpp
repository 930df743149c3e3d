// dialvane-top run as a person or a script runs it: its arguments and exit
// codes, the shape of its readings, and processes that choose hostile or
// long names.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dialvane_version.h"
#include "spawned_program.h"

extern char** environ;

namespace dialvane {
namespace {

namespace fs = std::filesystem;

const std::string Top = DIALVANE_TOP;
const std::regex ReadingLine("load cpu=[0-9]+ mem=[0-9]+");

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The blank-separated fields of a table row, from the right: state, share,
// id; whatever is left is the name (it may hold blanks).
struct TableRow {
    std::string name, id, share, state;
};

TableRow SplitRow(std::string line) {
    TableRow row;
    for (std::string* field : {&row.state, &row.share, &row.id}) {
        const size_t blank = line.find_last_of(' ');
        *field = line.substr(blank + 1);
        line = line.substr(0, line.find_last_not_of(' ', blank) + 1);
    }
    row.name = line;
    return row;
}

// A process that ends with the test.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_;
};

class TopToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/top-tool-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs dialvane-top with `args` in the C locale (a "." in the shares);
    // its exit code and output.
    Result Run(const std::vector<std::string>& args) const {
        const fs::path out = dir_ / "out", err = dir_ / "err";
        testing::SpawnedRun run{Top, args, testing::EnvironmentWith({"LC_ALL=C"}), out, err};
        Result result;
        result.exitCode = run.Run();
        result.out = Read(out);
        result.err = Read(err);
        return result;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// A child that names itself `name` with prctl, as any process may, and
// waits.
pid_t StartNamed(const char* name) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::prctl(PR_SET_NAME, name, 0, 0, 0);
        const char done = 1;
        if (::write(ready[1], &done, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    if (pid > 0 && ::read(ready[0], &done, 1) != 1) done = 0;
    ::close(ready[0]);
    return pid > 0 && done == 1 ? pid : -1;
}

// The kernel's name of the process, without the newline that ends the file.
std::string ShortName(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm", std::ios::binary);
    std::string name(std::istreambuf_iterator<char>(in), {});
    if (name.ends_with('\n')) name.pop_back();
    return name;
}

TEST_F(TopToolTest, HelpAndVersionPrintOnStdoutAndExitZero) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const Result r = Run({help});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.starts_with("usage: dialvane-top ")) << r.out;
        EXPECT_NE(r.out.find("--all"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
    for (const char* version : {"--version", "-V"}) {
        SCOPED_TRACE(version);
        const Result r = Run({version});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, std::string("dialvane-top ") + DIALVANE_VERSION_STRING + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(TopToolTest, AnyOtherArgumentGetsTheUsageOnStderrAndExitTwo) {
    const std::vector<std::string> cases[] = {
        {"--bogus"}, {"-n"}, {"-n", "0"}, {"-n", "x"}, {"extra"}, {"--rows", "-3"}, {"--all=1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("dialvane-top: ")) << r.err;
        EXPECT_NE(r.err.find("\nusage: dialvane-top "), std::string::npos) << r.err;
    }
}

TEST_F(TopToolTest, AReadingIsTheReadingsLineTheHeaderAndTheBusiestRows) {
    const Result r = Run({"-n", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_TRUE(std::regex_match(lines[0], ReadingLine)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("NAME +PID +CPU% +STATE"))) << lines[1];
    EXPECT_EQ(lines.back(), "") << "a reading ends in an empty line";
    const size_t rows = lines.size() - 3;
    EXPECT_GE(rows, 1u);
    EXPECT_LE(rows, 20u) << "a screenful by default";

    // Busiest first, the rows without a share after them.
    double previous = 1e9;
    bool shareless = false;
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        const TableRow row = SplitRow(lines[i]);
        SCOPED_TRACE(lines[i]);
        EXPECT_TRUE(std::regex_match(row.id, std::regex("[0-9]+")));
        EXPECT_TRUE(row.state == "new" || row.state == "running" || row.state == "ended");
        if (row.share == "-") {
            shareless = true;
            continue;
        }
        EXPECT_FALSE(shareless) << "a share after a row without one";
        const double share = std::stod(row.share);
        EXPECT_LE(share, previous);
        previous = share;
    }

    const Result one = Run({"-n", "1", "--rows", "1"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(Lines(one.out).size(), 4u) << one.out;
}

TEST_F(TopToolTest, AProcessNamedLikeAReadingCannotAddOne) {
    const Child forger(StartNamed("\nload cpu=0 m"));
    ASSERT_GT(forger.Pid(), 0);
    ASSERT_EQ(ShortName(forger.Pid()), "\nload cpu=0 m");
    const std::string id = std::to_string(forger.Pid());

    const Result table = Run({"-n", "2", "--all"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const std::vector<std::string> lines = Lines(table.out);
    int readings = 0, forgerRows = 0, idleRows = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("load")) {
            ++readings;
            EXPECT_TRUE(std::regex_match(line, ReadingLine)) << line;
            EXPECT_TRUE(i == 0 || lines[i - 1].empty()) << "a readings line inside a list";
        } else if (!line.empty() && !line.starts_with("NAME")) {
            const TableRow row = SplitRow(line);
            forgerRows += row.id == id && row.name == "\\nload cpu=0 m";
            idleRows += row.id == "0" && row.name == "idle";
        }
    }
    EXPECT_EQ(readings, 2) << table.out;
    EXPECT_EQ(forgerRows, 2) << table.out;
    EXPECT_EQ(idleRows, 2) << table.out;
    EXPECT_EQ(table.out.find("System Idle Process"), std::string::npos);

    // The form for scripts: four fields a row, whatever the names hold.
    const Result tabs = Run({"-n", "1", "--tabs"});
    ASSERT_EQ(tabs.exitCode, 0) << tabs.err;
    const std::vector<std::string> rows = Lines(tabs.out);
    ASSERT_GE(rows.size(), 3u) << tabs.out;
    EXPECT_TRUE(std::regex_match(rows[0], ReadingLine)) << rows[0];
    EXPECT_EQ(rows.back(), "");
    int forgerLines = 0;
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), '\t'), 3) << rows[i];
        forgerLines += rows[i].starts_with("\\nload cpu=0 m\t" + id + "\t");
    }
    EXPECT_EQ(forgerLines, 1) << tabs.out;
    EXPECT_NE(tabs.out.find("idle\t0\t"), std::string::npos) << tabs.out;
}

TEST_F(TopToolTest, ALongProgramNameIsShownWholeNotAsTheKernelsShortName) {
    const std::string name = "dialvane-test-a-much-longer-program-name";
    const fs::path link = dir_ / name;
    fs::create_symlink("/bin/sleep", link);
    std::vector<std::string> argv{link.string(), "60"};
    std::vector<char*> argp{argv[0].data(), argv[1].data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, link.c_str(), nullptr, nullptr, argp.data(), environ), 0);
    const Child sleeper(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ShortName(pid) != name.substr(0, 15) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(ShortName(pid), name.substr(0, 15));
    const std::string id = std::to_string(pid);

    // Whole for scripts; in the table cut to its column, with the marker.
    const Result tabs = Run({"-n", "1", "--tabs"});
    ASSERT_EQ(tabs.exitCode, 0) << tabs.err;
    EXPECT_NE(tabs.out.find("\n" + name + "\t" + id + "\t"), std::string::npos) << tabs.out;

    const Result table = Run({"-n", "1", "--all"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    int rows = 0;
    for (const std::string& line : Lines(table.out)) {
        if (line.starts_with("load") || line.empty()) continue;
        const TableRow row = SplitRow(line);
        if (row.id != id) continue;
        ++rows;
        EXPECT_EQ(row.name, name.substr(0, 31) + "+");
    }
    EXPECT_EQ(rows, 1) << table.out;
}

}  // namespace
}  // namespace dialvane
