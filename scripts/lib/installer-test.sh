#!/usr/bin/env bash
# Checks what the Windows installers and portable zips of the release test
# (release-test.sh) hold, and tries the signed 64-bit installer under wine64,
# in a throw-away wine prefix and an X server of its own: a silent install
# puts the signed programs and uninstaller, the Start-menu shortcut and the
# "Apps and features" entry in place and starts nothing; the installed gauge
# comes up; installing again (unsigned) closes it and writes the uninstaller
# that the signed one is with its signature taken off; a silent uninstall
# closes it and takes all of that away again, the start-with-Windows value
# included, but leaves the user's settings file. Installed through its pages,
# the last page offers "Start Dialvane now", ticked: left so, the setup hands
# the start to the shell, unticked it starts nothing. Exits non-zero on any
# failure.
# Usage: scripts/lib/installer-test.sh [release test folder] [win64 build folder]
# (default build/release-test and build/win64)
set -euo pipefail

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

# The checks, run inside the X server: the signed and the unsigned 64-bit
# setup, the version that they should carry, Dialvane.exe as each packs it,
# the authority that signed, and the build's folder of the helpers
# setup_pages.exe and process_probe.exe (tests/win32).
inside() {
  local setup=$1 unsigned_setup=$2 version=$3 program=$4 unsigned_program=$5 authority=$6 helpers=$7
  # Every check reports and the run goes on; only a step that the rest
  # needs ends it.
  set +e
  local failures=0
  fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
  expect_eq() { [[ $2 == "$3" ]] || fail "$1: got '$2', want '$3'"; }

  local c=$WINEPREFIX/drive_c
  local dir="$c/Program Files/Dialvane" win_dir='C:\Program Files\Dialvane'
  local shortcut="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Dialvane.lnk"
  local uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dialvane'
  local uninstall_key32='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Dialvane'
  # The Run key's 32-bit view, where Bootlace writes, as the 64-bit view shows it.
  local run_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Run'
  # Task Manager's switches of that key's values.
  local approved_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run32'

  # The data of one registry value, empty when it is missing.
  value() {
    "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
      sed -n "s/^ *$2 \{4\}REG_[A-Z_]* \{4\}//p"
  }
  key_exists() { "$wine" reg query "$1" >/dev/null 2>&1; }
  # The running gauges of this prefix, one line each: id, parent, elevation.
  gauges() { "$wine" "$helpers/process_probe.exe" Dialvane.exe | tr -d '\r'; }

  timeout 300 "$wine" wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot"; return 1; }

  echo "-- refused beside the 32-bit edition"
  "$wine" reg add "$uninstall_key32" /v UninstallString /f \
    /d '"C:\Program Files (x86)\Dialvane\Uninstall.exe"' >/dev/null ||
    fail "could not make a 32-bit edition's entry"
  timeout 120 "$wine" "$setup" /S && fail "installed beside the 32-bit edition"
  [[ ! -e $dir ]] || fail "files installed beside the 32-bit edition"
  "$wine" reg delete "$uninstall_key32" /f >/dev/null ||
    fail "could not remove the 32-bit edition's entry"

  echo "-- silent install"
  timeout 120 "$wine" "$setup" /S || { echo "FAIL: installer exit $?"; return 1; }
  for f in Dialvane.exe Bootlace.exe Uninstall.exe; do
    [[ -f $dir/$f ]] || fail "$f not installed"
  done
  cmp -s "$program" "$dir/Dialvane.exe" || fail "installed Dialvane.exe differs from the setup's"
  for f in Dialvane.exe Bootlace.exe Uninstall.exe; do
    osslsigncode verify -CAfile "$authority" -in "$dir/$f" >/dev/null 2>&1 || fail "installed $f is not signed"
  done
  local signed_uninstaller=$WINEPREFIX/signed-uninstall.exe
  cp "$dir/Uninstall.exe" "$signed_uninstaller"
  [[ ! -e "$c/Program Files (x86)/Dialvane" ]] || fail "64-bit program in Program Files (x86)"
  [[ -f $shortcut ]] || fail "no Start-menu shortcut"
  strings -a -el "$shortcut" | grep -qiF "$win_dir\\Dialvane.exe" ||
    fail "shortcut does not start $win_dir\\Dialvane.exe"

  expect_eq DisplayName "$(value "$uninstall_key" DisplayName)" Dialvane
  expect_eq DisplayVersion "$(value "$uninstall_key" DisplayVersion)" "$version"
  expect_eq DisplayIcon "$(value "$uninstall_key" DisplayIcon)" "$win_dir\\Dialvane.exe,0"
  [[ -n $(value "$uninstall_key" Publisher) ]] || fail "no Publisher"
  expect_eq UninstallString "$(value "$uninstall_key" UninstallString)" "\"$win_dir\\Uninstall.exe\""
  expect_eq QuietUninstallString "$(value "$uninstall_key" QuietUninstallString)" \
    "\"$win_dir\\Uninstall.exe\" /S"
  expect_eq InstallLocation "$(value "$uninstall_key" InstallLocation)" "$win_dir"
  expect_eq NoModify "$(value "$uninstall_key" NoModify)" 0x1
  expect_eq NoRepair "$(value "$uninstall_key" NoRepair)" 0x1
  local size=$(($(value "$uninstall_key" EstimatedSize) + 0))
  local want=$((($(stat -c %s "$dir/Dialvane.exe") + $(stat -c %s "$dir/Bootlace.exe")) / 1024))
  ((size >= want)) || fail "EstimatedSize ${size} KiB, the programs alone take ${want} KiB"
  ! key_exists "$uninstall_key32" || fail "Uninstall key in the 32-bit registry view"
  # A start handed to the shell would come a moment after the setup ended.
  sleep 2
  [[ -z $(gauges) ]] || fail "the silent install started the gauge: $(gauges)"

  # Starts the installed gauge into $gauge and checks its window.
  local gauge=""
  start_gauge() {
    "$wine" "$win_dir\\Dialvane.exe" &
    gauge=$!
    local window=""
    for _ in $(seq 150); do
      window=$(xdotool search --onlyvisible --pid "$gauge" --name '^Form1$' 2>/dev/null | head -1)
      [[ -n $window ]] && break
      sleep 0.2
    done
    [[ -n $window ]] || { fail "the installed gauge shows no window"; return; }
    # The small format: the face, 138 x 105, and 6 pixels all around.
    expect_eq "gauge window size" \
      "$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')" 150x117
  }
  gauge_ended() {
    for _ in $(seq 50); do
      kill -0 "$gauge" 2>/dev/null || { wait "$gauge" 2>/dev/null; return 0; }
      sleep 0.2
    done
    kill "$gauge" 2>/dev/null
    wait "$gauge" 2>/dev/null
    return 1
  }

  echo "-- installed gauge"
  start_gauge
  local settings=""
  for _ in $(seq 50); do
    settings=$(find "$c/users" -path '*/AppData/Local/Dialvane/Dialvane.ini' 2>/dev/null | head -1)
    [[ -n $settings ]] && break
    sleep 0.2
  done
  [[ -n $settings ]] || fail "the installed gauge wrote no settings file"
  local settings_text
  settings_text=$(cat "$settings" 2>/dev/null)

  echo "-- silent install again, unsigned, over the running gauge"
  # A file gone from the install folder shows that the files are written again.
  rm -f "$dir/Bootlace.exe"
  timeout 120 "$wine" "$unsigned_setup" /S || fail "second install exit $?"
  gauge_ended || fail "the installer left the gauge running"
  [[ -f $dir/Bootlace.exe ]] || fail "Bootlace.exe not installed again"
  cmp -s "$unsigned_program" "$dir/Dialvane.exe" || fail "Dialvane.exe damaged by the second install"
  # The signed setup's uninstaller was signed before it was packed: its
  # signature taken off, it is the unsigned setup's.
  osslsigncode remove-signature -in "$signed_uninstaller" -out "$WINEPREFIX/unsigned-uninstall.exe" \
    >/dev/null 2>&1 || fail "could not take the signature off the uninstaller"
  cmp -s "$WINEPREFIX/unsigned-uninstall.exe" "$dir/Uninstall.exe" ||
    fail "the signed uninstaller without its signature is not the unsigned setup's"
  start_gauge

  # Registered as the gauge's menu does it, so that the uninstaller must remove it.
  "$wine" "$win_dir\\Bootlace.exe" 1 Dialvane "$win_dir\\Dialvane.exe" ||
    fail "Bootlace.exe 1 exit $?"
  expect_eq "Run value" "$(value "$run_key" Dialvane)" "\"$win_dir\\Dialvane.exe\""
  # Switched off in Task Manager: the uninstaller takes the switch along too.
  "$wine" reg add "$approved_key" /v Dialvane /t REG_BINARY /d 030000000000000000000000 /f \
    >/dev/null || fail "could not switch the entry off"

  echo "-- silent uninstall, the gauge still running"
  # The uninstaller copies itself away and returns at once; the prefix's
  # server ends once that copy, the gauge and wine's own services have.
  "$wine" "$win_dir\\Uninstall.exe" /S || fail "uninstaller exit $?"
  timeout 120 "$wineserver" -w || fail "wine did not settle after the uninstall"
  gauge_ended || fail "the uninstaller left the gauge running"

  [[ ! -e $dir ]] || fail "install folder left: $(ls -A "$dir" | tr '\n' ' ')"
  [[ ! -e $shortcut ]] || fail "shortcut left"
  ! key_exists "$uninstall_key" || fail "Uninstall key left"
  [[ -z $(value "$run_key" Dialvane) ]] || fail "Run value left"
  [[ -z $(value "$approved_key" Dialvane) ]] || fail "Task Manager's switch left"
  [[ -n $settings && -f $settings && $(cat "$settings") == "$settings_text" ]] ||
    fail "settings file removed or changed"

  # Through the pages, pressing what each offers, with wine's trace channels
  # $1 for the setup; setup_pages reports the box as the last page showed it.
  local box="Start Dialvane now" pages
  through_pages() {
    WINEDEBUG=$1 "$wine" "$setup" 2>"$WINEPREFIX/setup.log" &
    local installer=$!
    pages=$(timeout 200 "$wine" "$helpers/setup_pages.exe" "Dialvane Setup" "$box" "${@:2}" |
      tr -d '\r')
    local rc=$?
    # A setup left on a page would wait for ever: it gets a minute, then goes.
    local waited=0
    while kill -0 "$installer" 2>/dev/null && ((waited < 60)); do
      sleep 1
      waited=$((waited + 1))
    done
    if kill -0 "$installer" 2>/dev/null; then
      kill "$installer" 2>/dev/null
      fail "the setup was still on a page after setup_pages had ended"
    fi
    wait "$installer" || fail "installer exit $? through its pages"
    ((rc == 0)) || fail "setup_pages exit $rc: $pages"
    expect_eq "the last page's box, as it came" "$pages" "$box: ticked"
  }

  echo "-- install through its pages, \"$box\" unticked"
  through_pages -all untick
  [[ -f $dir/Dialvane.exe ]] || fail "Dialvane.exe not installed through the pages"
  sleep 3
  [[ -z $(gauges) ]] || fail "the gauge started with \"$box\" unticked: $(gauges)"

  echo "-- install through its pages, \"$box\" left ticked"
  # The running gauge must have been started by the explorer that the setup
  # started with the gauge's path, which hands the start to the signed-in
  # user's shell, and not by the setup with its administrator rights. Wine
  # gives every process the full administrator token, its shell's included,
  # so here the token cannot tell the two apart: the process starts that the
  # setup and its children make are traced instead.
  through_pages +pid,+process
  local running=""
  for _ in $(seq 100); do
    running=$(gauges)
    [[ -n $running ]] && break
    sleep 0.3
  done
  [[ -n $running ]] || fail "no gauge running after the last page with \"$box\" ticked"
  echo "   gauge: $running (under wine every process holds the full token)"
  # Each process start in the trace, as "<id> <starter's id> <command line>";
  # the trace writes ids in hex and quotes command lines C-style (their
  # backslashes and quotes go).
  local started explorer
  started=$(tr -d '\\"' <"$WINEPREFIX/setup.log" | grep -a 'CreateProcessInternalW' |
    awk -F'trace:process:CreateProcessInternalW ' '
      function hex(s, n, i) {
        s = tolower(s)
        for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
        return n
      }
      { split($1, id, ":"); thread = id[1] ":" id[2] }
      $2 ~ /^app / { sub(/^.* cmdline L/, "", $2); line[thread] = $2 }
      $2 ~ /^started process pid / { split($2, w, " "); print hex(w[4]), hex(id[1]), line[thread] }')
  explorer=$(grep -iF ' C:windowsexplorer.exe C:Program FilesDialvaneDialvane.exe' <<<"$started" |
    cut -d' ' -f1)
  [[ -n $explorer ]] || fail "the setup did not hand the gauge to explorer: $started"
  expect_eq "the running gauge's starter" \
    "$(awk -v id="${running%% *}" '$1 == id { print $2 }' <<<"$started")" "$explorer"
  # The uninstaller closes it.
  "$wine" "$win_dir\\Uninstall.exe" /S || fail "uninstaller exit $?"
  timeout 120 "$wineserver" -w || fail "wine did not settle after the last uninstall"

  ((failures == 0)) || { echo "$failures failure(s)"; return 1; }
  echo "installer test passed"
}

if [[ ${1:-} == --inside ]]; then
  shift
  inside "$@"
  exit
fi

self=$(realpath "$0")
root=$(cd "$(dirname "$self")/../.." && pwd)
releases=$(realpath "${1:-$root/build/release-test}")
build64=$(realpath "${2:-$root/build/win64}")
cd "$root"
[[ -f $releases/ca.pem ]] || { echo "no release test in $releases: run scripts/lib/release-test.sh"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build64/CMakeCache.txt")
cmake --build "$build64" --target setup_pages process_probe -j 2

# The machine a Windows program is built for, from its PE header.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

# One release's packages of an architecture: the setup for the right
# machine, and a zip holding exactly the two programs and the README.txt in
# one folder. The README, read in Notepad, has Windows line ends and names
# the version, the programs and the settings file that the installed gauge
# writes (below). Unsigned, the programs are the build's.
check_packages() {
  local release=$1 arch=$2 machine=$3
  local base=$release/Dialvane-$version-$arch
  [[ $(pe_machine "$base-setup.exe") == "$machine" ]] ||
    { echo "FAIL: $base-setup.exe is not built for machine $machine"; return 1; }
  [[ $(unzip -Z1 "$base-portable.zip" | tr '\n' ' ') == \
    "Dialvane/ Dialvane/Bootlace.exe Dialvane/Dialvane.exe Dialvane/README.txt " ]] ||
    { echo "FAIL: $base-portable.zip holds $(unzip -Z1 "$base-portable.zip" | tr '\n' ' ')"; return 1; }
  local f
  if [[ $release == */unsigned ]]; then
    for f in Dialvane.exe Bootlace.exe; do
      unzip -p "$base-portable.zip" "Dialvane/$f" | cmp -s - "$root/build/$arch/$f" ||
        { echo "FAIL: $f in $base-portable.zip differs from the build's"; return 1; }
    done
  fi
  local readme lines crlf
  readme=$(unzip -p "$base-portable.zip" Dialvane/README.txt)
  lines=$(unzip -p "$base-portable.zip" Dialvane/README.txt | wc -l)
  crlf=$(unzip -p "$base-portable.zip" Dialvane/README.txt | grep -c $'\r$')
  ((lines > 0 && crlf == lines)) ||
    { echo "FAIL: README.txt in $base-portable.zip: $crlf of $lines lines end in CR LF"; return 1; }
  for f in "Dialvane $version" Dialvane.exe Bootlace.exe '%LOCALAPPDATA%\Dialvane\Dialvane.ini' \
    '"Start with windows"' '"Exit"'; do
    [[ $readme == *"$f"* ]] || { echo "FAIL: README.txt in $base-portable.zip does not name $f"; return 1; }
  done
}

# The 32-bit installer is only looked at: this stage runs no 32-bit programs.
for kind in unsigned signed; do
  check_packages "$releases/$kind" win64 8664
  check_packages "$releases/$kind" win32 014c
done

prefix=$(mktemp -d /tmp/dialvane-installer.XXXXXX)
export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No Mono or Gecko: the prefix must come up without a network. No menu
# entries or file types in the host's desktop for what the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  timeout 30 "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# Dialvane.exe as each setup packs it: the zips of the same release hold it.
mkdir -p "$prefix/packed/signed" "$prefix/packed/unsigned"
for kind in signed unsigned; do
  unzip -q -p "$releases/$kind/Dialvane-$version-win64-portable.zip" Dialvane/Dialvane.exe \
    >"$prefix/packed/$kind/Dialvane.exe"
done

start=$SECONDS
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$self" --inside \
  "$releases/signed/Dialvane-$version-win64-setup.exe" "$releases/unsigned/Dialvane-$version-win64-setup.exe" \
  "$version" "$prefix/packed/signed/Dialvane.exe" "$prefix/packed/unsigned/Dialvane.exe" \
  "$releases/ca.pem" "$build64"
echo "installer test took $((SECONDS - start)) s under wine"
