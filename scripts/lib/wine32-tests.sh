#!/usr/bin/env bash
# The 32-bit Windows build where it runs: 32-bit wine, its x86 code emulated
# by qemu-i386 through binfmt_misc, in two prefixes side by side:
#   win32  32-bit Windows (WINEARCH=win32)
#   wow64  64-bit Windows, made by wine64, where the 32-bit program is a WOW64
#          process and its Run key value lands under Wow6432Node
# In each, the tests chosen for what differs in a 32-bit process (the list
# below): the gauge at its place and size writing its settings file, the
# figures that it shows against what the system reports, the process
# snapshot of the real system in the 32-bit layout, "Start with windows"
# through the 32-bit Bootlace.exe with the menu mark, a killed save, the
# version strings; in the 32-bit prefix also the menu's entries with the
# About box, and the 32-bit setup installed and removed silently.
# Emulated, everything is slow: each prefix takes minutes to make.
#
# It needs root (binfmt_misc, dpkg): where the machine does not allow it, it
# says why and ends with success, so that the rest of the run goes on.
#   scripts/lib/wine32-tests.sh [win32 build folder] [32-bit setup]
# (default build/win32 and the setup of the release test, else the build's)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build/win32}")
setup=${2:-}

skip() {
  echo "32-bit stage skipped: $*"
  exit 0
}

[[ $(id -u) -eq 0 ]] || skip "it needs root, for binfmt_misc and dpkg"
[[ -x /usr/bin/qemu-i386 ]] || skip "there is no /usr/bin/qemu-i386 (package qemu-user)"

# qemu-i386 for 32-bit x86 programs, as long as this stage runs; Debian
# registers none on an amd64 machine.
binfmt=/proc/sys/fs/binfmt_misc
if [[ ! -e $binfmt/register ]]; then
  mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || skip "binfmt_misc cannot be mounted here"
fi
registered=
if [[ ! -e $binfmt/qemu-i386 ]]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' \
    >"$binfmt/register" 2>/dev/null || skip "qemu-i386 cannot be registered with binfmt_misc"
  registered=1
fi

work=$(mktemp -d /tmp/dialvane-wine32.XXXXXX)
cleanup() {
  local prefix
  for prefix in "$work"/win32 "$work"/wow64; do
    [[ -d $prefix ]] && WINEPREFIX=$prefix timeout 30 /usr/lib/wine/wineserver -k >/dev/null 2>&1
  done
  [[ -n $registered ]] && echo -1 >"$binfmt/qemu-i386"
  rm -rf "$work"
}
trap cleanup EXIT

if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  echo "Installing wine32:i386"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  wait_lock=(-o DPkg::Lock::Timeout=900)
  { apt-get "${wait_lock[@]}" update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends \
      wine32:i386; } >"$work/apt.log" 2>&1 || { tail -5 "$work/apt.log"; skip "wine32:i386 could not be installed"; }
fi
# Without the reserve, 32-bit wine cannot map its shared data under qemu.
export QEMU_RESERVED_VA=0xffff0000
/usr/lib/wine/wine --version >/dev/null 2>&1 || skip "32-bit wine does not start under qemu-i386 here"

if [[ -z $setup ]]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
  setup=$root/build/release-test/signed/Dialvane-$version-win32-setup.exe
  [[ -f $setup ]] || { cmake --build "$build" --target installer >/dev/null && setup=$build/Dialvane-$version-win32-setup.exe; }
fi

export WINEDEBUG=-all
# No Mono or Gecko (no network), no menu entries in the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Each start of a writer takes seconds emulated: fewer kills.
export DIALVANE_KILLS=20

# What differs in a 32-bit process, and the menu of the 32-bit program. Left
# out, as 32-bit wine under qemu fails them and not the program:
# WinSystemInfoTest.MemoryFiguresArePlausible (that wine reports a total
# memory cut to 32 bits and a load past four billion; the memory dial's test
# says what it reports and checks what the gauge makes of it), and
# WinSystemInfoTest.SnapshotHoldsThisProcessWithItsNameAndTimes (that wine's
# process list carries no processor time of any process, and the test
# process then ends in a segmentation fault in wine's own code; the idle
# row's test reads the same list).
tests='ProgramTest.FirstStartShowsSmallOpaqueGaugeAtDefaultLocationAndWritesSettings'
tests+=':ReaderProgramTest.TheMemoryDialShowsTheSystemsLoadWhenItIsAPercentage'
tests+=':WinSystemInfoTest.*'
tests+=':RunKey.*:StartupApproved.*:Bootlace.*'
tests+=':ProgramInteraction.StartWithWindowsRunsBootlaceAndOpensTheMenuAgain'
tests+=':KilledWrite.SettingsFileIsAlwaysOneWholeVersion:ProgramVersion.*:GetVersionInfo.*'
only32=':ProgramInteraction.MenuEntriesChangeTheWindowsAndTheSettingsFile'
left_out='-WinSystemInfoTest.MemoryFiguresArePlausible:WinSystemInfoTest.SnapshotHoldsThisProcessWithItsNameAndTimes'

# One prefix, made and tested in an X server of its own; its report goes to
# $work/<name>.log.
lane() {
  local name=$1 boot=$2 filter=$3
  export WINEPREFIX=$work/$name
  [[ $name == win32 ]] && export WINEARCH=win32
  local start=$SECONDS rc=0
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    set -u
    timeout 900 "$1" wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot"; exit 1; }
    echo "prefix made in $((SECONDS)) s"
    rc=0
    cd "$2" && timeout -k 10 1200 /usr/lib/wine/wine ./win32_tests.exe --gtest_filter="$3" \
      --gtest_brief=1 || { echo "FAIL: win32_tests.exe (exit $?)"; rc=1; }
    if [[ -n $4 ]]; then
      echo "-- the 32-bit setup, silently"
      dir="$WINEPREFIX/drive_c/Program Files/Dialvane"
      timeout 600 /usr/lib/wine/wine "$4" /S || { echo "FAIL: setup exit $?"; rc=1; }
      for f in Dialvane.exe Bootlace.exe Uninstall.exe; do
        [[ -f $dir/$f ]] || { echo "FAIL: $f not installed"; rc=1; }
      done
      timeout 600 /usr/lib/wine/wine "C:\\Program Files\\Dialvane\\Uninstall.exe" /S ||
        { echo "FAIL: uninstaller exit $?"; rc=1; }
      timeout 600 /usr/lib/wine/wineserver -w
      [[ ! -e $dir ]] || { echo "FAIL: left after the uninstall: $(ls -A "$dir" | tr "\n" " ")"; rc=1; }
    fi
    exit $rc
  ' lane "$boot" "$build" "$filter" "${4:-}" >"$work/$name.log" 2>&1 || rc=$?
  echo "[$name: $((SECONDS - start)) s]" >>"$work/$name.log"
  return $rc
}

start=$SECONDS
lane win32 /usr/lib/wine/wine "$tests$only32$left_out" "$setup" &
win32=$!
# xvfb-run -a takes the first free display: not both at once.
sleep 5
lane wow64 /usr/lib/wine/wine64 "$tests$left_out" &
wow64=$!
rc=0
wait "$win32" || rc=1
wait "$wow64" || rc=1
for name in win32 wow64; do
  echo "-- 32-bit program in the $name prefix"
  cat "$work/$name.log"
done
echo "32-bit stage took $((SECONDS - start)) s"
exit $rc
