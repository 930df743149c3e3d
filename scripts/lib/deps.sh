# Installs, with apt, whatever the build and the tests need and this machine lacks.
# Sourced by scripts/run and scripts/test.

dialvane_packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-shape0-dev libxcb-xfixes0-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine64 xvfb xauth x11-utils xdotool imagemagick fonts-liberation2 locales
)

# For the release (scripts/release): the Debian package's tools, NSIS, zip
# and python3 for the Windows setups and zips, and the signing tools.
dialvane_release_packages=(dpkg-dev nsis zip python3 osslsigncode gnupg)

# Only for the tests: a desktop for the Linux program to live on (window
# manager, a panel with a system tray, a compositor).
dialvane_test_packages=(openbox tint2 picom)
# Two monitors on one X screen (xrandr), for the display scale of each.
dialvane_test_packages+=(x11-xserver-utils)
# Wayland desktops, headless, where the gauge runs through XWayland: sway with
# waybar's tray and grim for screenshots, KWin and Mutter; a session bus each.
dialvane_test_packages+=(xwayland sway swaybg grim waybar kwin-wayland mutter dbus-daemon dbus-bin)
# A screen reader's view of the program: the accessibility bus, a reader in
# Debian's python3 through pyatspi, a session bus of its own, and a mount
# namespace where /proc/meminfo and /proc/stat are fakes.
dialvane_test_packages+=(at-spi2-core python3-pyatspi python3-gi dbus-daemon dbus-bin util-linux mount)
# A pointer device for headless sway, made by a small Wayland client of the tests.
dialvane_test_packages+=(libwayland-dev)
# And the core built as 32-bit x87 code, run under user-mode emulation.
dialvane_test_packages+=(g++-multilib qemu-user)
# Fuzzing the readers of outside bytes.
dialvane_test_packages+=(clang libfuzzer-14-dev libclang-rt-14-dev)
# Packages and installers, and their checks: a second build of the release
# at another time (faketime), what differs if it does (diffoscope), and a
# certificate authority and OpenPGP key of the test's own (openssl, gnupg).
dialvane_test_packages+=(lintian desktop-file-utils appstream unzip "${dialvane_release_packages[@]}")
dialvane_test_packages+=(faketime diffoscope-minimal openssl)

# Installs the packages named, those of the build by default.
dialvane_install_deps() {
  local wanted=("$@")
  ((${#wanted[@]})) || wanted=("${dialvane_packages[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  # Another install may be running (an update notifier, a second session):
  # wait for its lock instead of failing at once.
  local wait=(-o DPkg::Lock::Timeout=900)
  "${sudo[@]}" apt-get "${wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

dialvane_install_test_deps() {
  dialvane_install_deps "${dialvane_packages[@]}" "${dialvane_test_packages[@]}"
}
