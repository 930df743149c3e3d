#!/usr/bin/env bash
# The Linux gauge on Wayland desktops, where it runs through XWayland: sway
# (wlroots) with waybar's tray, KWin and Mutter, each headless on a
# 1920 x 1080 screen and run by a user that is not root (sway refuses root).
# For each: the gauge and its shadows stand at the default place, are 32-bit
# windows and keep off the task bar; on sway a screenshot (grim) shows the
# desktop through the corners and the dial above its shadows, and the tray
# icon (StatusNotifierItem) opens the menu, hides and shows the gauge, and
# makes "Hide" possible, the menu opening at the bar where the tray says it
# was clicked; without a tray (KWin and Mutter here) "Hide" stays disabled;
# a drag moves the gauge and its shadows. On sway waybar sits at the top: the
# gauge stands below it, a brisk drag with sway's own pointer (a virtual
# pointer device gives headless sway one) carries the gauge to where the
# pointer went and lets go of it at the release, and the top edge snaps
# below the bar. Exits non-zero on any failure.
#   scripts/lib/wayland-test.sh [BUILD_DIR] [COMPOSITOR...]
# BUILD_DIR defaults to build/linux (the program must be built); compositors
# are sway, kwin and mutter, all by default.
set -euo pipefail

# The default location of the small gauge on 1920 x 1080 and its shadows'.
gauge_at=1770,20
shadows_at=1765,15
# The desktop colour behind the gauge on sway, as grim gives it.
background='#336699'

# ---------------------------------------------------------------------------
# Inside one compositor's session (the test user, a session bus of its own).
session() {
  local compositor=$1 work=$2
  local program=$work/dialvane here=$work/$compositor
  mkdir -p "$here/config" "$here/run"
  chmod 700 "$here/run"
  export XDG_RUNTIME_DIR=$here/run HOME=$here
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DIALVANE_QPA_PLATFORM
  local failures=0
  # sway: below waybar's 30 pixels at the top.
  if [[ $compositor == sway ]]; then gauge_at=1770,50 shadows_at=1765,45; fi
  fail() { echo "FAIL [$compositor]: $*"; failures=$((failures + 1)); }
  waitfor() { # waitfor SECONDS COMMAND...: polls every 0.2 s
    local tries=$(($1 * 5))
    shift
    for ((i = 0; i < tries; i++)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
    return 1
  }

  # The compositor, and the X display that its XWayland serves. What this
  # session started, ended when it ends (global, for the exit trap).
  pids=()
  local env_file=$here/env
  case $compositor in
    sway)
      cat >"$here/sway.conf" <<EOF
xwayland enable
output * mode 1920x1080 bg $background solid_color
default_border none
exec env > $env_file
EOF
      WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$here/sway.conf" >"$here/compositor.log" 2>&1 &
      ;;
    kwin)
      # A copy, without the file capabilities that keep it from running here.
      cp /usr/bin/kwin_wayland "$here/kwin_wayland"
      printf '#!/bin/sh\nenv > %s\nwhile kill -0 $PPID 2>/dev/null; do sleep 1; done\n' \
        "$env_file" >"$here/started"
      chmod +x "$here/started"
      "$here/kwin_wayland" --virtual --xwayland --width 1920 --height 1080 \
        --socket wayland-dialvane "$here/started" >"$here/compositor.log" 2>&1 &
      ;;
    mutter)
      printf '#!/bin/sh\nenv > %s\nwhile kill -0 $PPID 2>/dev/null; do sleep 1; done\n' \
        "$env_file" >"$here/started"
      chmod +x "$here/started"
      mutter --wayland --headless --virtual-monitor 1920x1080 \
        --wayland-display wayland-dialvane "$here/started" >"$here/compositor.log" 2>&1 &
      ;;
  esac
  pids+=($!)
  cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    sleep 1
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  }
  trap cleanup EXIT
  trap 'exit 1' TERM INT
  if ! waitfor 30 grep -q '^WAYLAND_DISPLAY=' "$env_file"; then
    fail "$compositor did not start"
    tail -20 "$here/compositor.log"
    return 1
  fi
  local xdisplay xauth wayland
  xdisplay=$(sed -n 's/^DISPLAY=//p' "$env_file")
  xauth=$(sed -n 's/^XAUTHORITY=//p' "$env_file")
  wayland=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$env_file")
  [[ -n $xdisplay ]] || { fail "no XWayland display"; return 1; }
  x() { DISPLAY=$xdisplay XAUTHORITY=$xauth "$@"; }
  local swaysock
  swaysock=$(sed -n 's/^SWAYSOCK=//p' "$env_file")

  # waybar hosts the StatusNotifierItem watcher on this session's bus.
  local tray=0
  if [[ $compositor == sway ]]; then
    cat >"$here/waybar.json" <<'EOF'
{ "layer": "top", "position": "top", "height": 30, "modules-right": ["tray"] }
EOF
    echo 'window#waybar { background: #202020; }' >"$here/waybar.css"
    WAYLAND_DISPLAY=$wayland waybar -c "$here/waybar.json" -s "$here/waybar.css" \
      >"$here/waybar.log" 2>&1 &
    pids+=($!)
    tray=1
    # Headless sway's seat has no pointer until a device comes.
    WAYLAND_DISPLAY=$wayland "$work/virtual_pointer" >"$here/pointer.log" 2>&1 &
    pids+=($!)
    waitfor 10 grep -q ready "$here/pointer.log" || fail "no pointer for sway: $(cat "$here/pointer.log")"
    waitfor 20 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetNameOwner string:org.kde.StatusNotifierWatcher ||
      fail "waybar's tray did not start"
  fi

  # The gauge, as a Wayland session's user would start it.
  # (sway names its IPC socket in SWAYSOCK for every program it starts.)
  DISPLAY=$xdisplay XAUTHORITY=$xauth WAYLAND_DISPLAY=$wayland QT_QPA_PLATFORM=wayland \
    env ${swaysock:+SWAYSOCK=$swaysock} XDG_CONFIG_HOME="$here/config" "$program" >"$here/gauge.log" 2>&1 &
  local gauge=$!
  pids+=("$gauge")

  # The one viewable window of the program with that name.
  window() { x xdotool search --all --onlyvisible --pid "$gauge" --name "^$1\$" 2>/dev/null | head -1; }
  info() { x xwininfo -id "$1" 2>/dev/null; }
  place() { info "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'; }
  shown() { [[ -n $(window Dialvane) ]]; }
  menu_closed() { ! menu_open; }
  hidden() { [[ -z $(window Dialvane) ]] && [[ -z $(window SF0) ]]; }
  placed() {
    local w=$(window Dialvane) n
    [[ -n $w && $(place "$w") == "$gauge_at" ]] || return 1
    for n in SF0 SF1 SF2; do
      w=$(window $n)
      [[ -n $w && $(place "$w") == "$shadows_at" ]] || return 1
    done
  }
  # A popup menu of the program: a large override-redirect window.
  menu_open() {
    local w
    for w in $(x xdotool search --all --onlyvisible --pid "$gauge" --name '' 2>/dev/null); do
      info "$w" | grep -q 'Override Redirect State: yes' || continue
      (($(info "$w" | awk '/Height:/ { print $2 }') > 150)) && return 0
    done
    return 1
  }

  echo "-- $compositor: the gauge's place, windows and task-bar states"
  if ! waitfor 20 placed; then
    local n want got
    for n in Dialvane SF0 SF1 SF2; do
      want=$shadows_at
      [[ $n != Dialvane ]] || want=$gauge_at
      got=$(window $n)
      [[ -n $got ]] || { fail "no viewable window $n"; continue; }
      got=$(place "$got")
      [[ $got == "$want" ]] || fail "$n at $got, expected $want"
    done
    cat "$here/gauge.log"
    return 1
  fi
  local n w
  for n in Dialvane SF0 SF1 SF2; do
    w=$(window $n)
    info "$w" | grep -q 'Depth: 32' || fail "$n is no 32-bit window"
    if info "$w" | grep -q 'Override Redirect State: yes'; then
      # Unmanaged: no task bar or pager ever sees it. Only where managed
      # windows cannot be placed.
      [[ $compositor == sway ]] || fail "$n is unmanaged under $compositor"
    else
      [[ $compositor != sway ]] || fail "$n is managed under sway, which centres it"
      local states
      states=$(x xprop -id "$w" _NET_WM_STATE)
      [[ $states == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "$n lacks skip-taskbar: $states"
      [[ $states == *_NET_WM_STATE_SKIP_PAGER* ]] || fail "$n lacks skip-pager: $states"
      [[ $states != *_NET_WM_STATE_HIDDEN* ]] || fail "$n hidden by the window manager: $states"
    fi
  done

  # KWin: no gauge window demands attention. KWin marks a window so when it
  # maps it without activating it, or turns down its raise.
  attention_check() {
    [[ $compositor == kwin ]] || return 0
    local n w states
    for n in Dialvane SF0 SF1 SF2; do
      w=$(window $n)
      [[ -n $w ]] || continue
      states=$(x xprop -id "$w" _NET_WM_STATE)
      [[ $states != *_NET_WM_STATE_DEMANDS_ATTENTION* ]] || fail "$1: $n demands attention: $states"
    done
  }
  # Mutter: no gauge window names, as the window it is transient for, one
  # that Mutter does not know (Qt's tool windows name Qt's unmapped leader
  # window). Qt's popup menus still do; they are not checked here.
  transient_check() {
    [[ $compositor == mutter ]] || return 0
    local n w said
    for n in Dialvane SF0 SF1 SF2; do
      w=$(window $n)
      [[ -n $w ]] || continue
      said=$(grep -m1 "Invalid WM_TRANSIENT_FOR window .* specified for $(printf '0x%x' "$w")\.\?\$" \
        "$here/compositor.log") || continue
      fail "$1: $n: $said"
    done
  }
  # KWin and Mutter: the dial above its shadows in the window manager's
  # stacking order (bottom first).
  stacking_check() {
    [[ $compositor == kwin || $compositor == mutter ]] || return 0
    local order n w at dial_at
    order=" $(x xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g') "
    w=$(window Dialvane)
    dial_at=${order%% $(printf '0x%x' "$w") *}
    [[ $dial_at != "$order" ]] || { fail "$1: the dial is not in the stacking order"; return; }
    for n in SF0 SF1 SF2; do
      w=$(window $n)
      at=${order%% $(printf '0x%x' "$w") *}
      ((${#at} < ${#dial_at})) || fail "$1: $n above the dial: $order"
    done
  }
  attention_check "at start"
  transient_check "at start"
  stacking_check "at start"

  local hub=$((${gauge_at%,*} + 52)),$((${gauge_at#*,} + 53))
  # sway: the screen (grim) shows the desktop through the gauge's corners and,
  # where the dial's window is solid, the dial's own pixels: no shadow lies
  # above it. The needles and figures may change between the two pictures:
  # a few per cent of the pixels; the palest shadow above the dial changes
  # some forty per cent.
  screen_check() {
    [[ $compositor == sway ]] || return 0
    # The shadows' frames and the dial's new map settle first.
    sleep 1
    WAYLAND_DISPLAY=$wayland grim -g "$gauge_at 150x117" "$here/screen.png" || fail "grim failed"
    x import -window "$(window Dialvane)" "$here/dial.png" || fail "import failed"
    local colour p solid differing
    for p in 0,0 149,0 0,116 149,116; do
      colour=$(convert "$here/screen.png" -format "%[hex:p{$p}]" info:)
      [[ "#$colour" == "$background" ]] || fail "$1: corner $p of the gauge shows #$colour, not the desktop"
    done
    solid=$(convert "$here/dial.png" -fill white +opaque black -fill black -opaque black \
      -format '%[fx:round(mean*w*h)]' info:)
    differing=$(convert "$here/screen.png" "$here/dial.png" -compose difference -composite \
      -threshold 8% "$here/dial.png" -fill white +opaque black -compose multiply -composite \
      -format '%[fx:round(mean*w*h)]' info:)
    ((solid > 5000)) || fail "$1: only $solid solid pixels in the dial's window"
    ((differing * 4 < solid)) ||
      fail "$1: $differing of $solid solid dial pixels differ on the screen: covered by its shadows?"
  }

  if [[ $compositor == sway ]]; then
    echo "-- sway: see-through corners and the dial above its shadows (grim)"
    screen_check "at start"
    local tree
    tree=$(SWAYSOCK=$swaysock swaymsg -t get_tree) ||
      fail "swaymsg failed"
    [[ $tree == *HEADLESS-1* ]] || fail "sway's tree lacks its output"
    ! grep -qE '"(name|title)": "(Dialvane|SF[0-9])"' <<<"$tree" ||
      fail "sway lists a gauge window as a window of its own"
  fi

  # The dial's menu, by a right click on its hub; Visibility > Hide.
  # A loaded machine may lose the first click (the compositor still settling
  # its pointer): the right click is made again while no menu shows.
  open_dial_menu() {
    local try
    for try in 1 2 3; do
      x xdotool mousemove "${hub%,*}" "${hub#*,}" click 3 && waitfor 10 menu_open && return 0
    done
    return 1
  }
  choose_hide() {
    open_dial_menu && x xdotool key --delay 100 Down Right Down Return
  }

  if ((tray)); then
    echo "-- $compositor: the tray icon through StatusNotifierItem (waybar)"
    local item=""
    waitfor 20 sh -c "dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
      /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
      string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems | grep -q '/'" ||
      fail "no item registered with waybar's tray"
    item=$(dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
      /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
      string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems |
      grep -o '"[^"]*/[^"]*"' | tr -d '"' | head -1)
    # What the tray sends for a left click and a right click on the icon,
    # at a point on the screen.
    click() {
      dbus-send --session --type=method_call --dest="${item%%/*}" "/${item#*/}" \
        "org.kde.StatusNotifierItem.$1" "int32:${2:-0}" "int32:${3:-0}"
    }
    # The open menu lies on the screen within 50 pixels of the point X,Y,
    # not where the pointer last touched the gauge.
    menu_near() {
      local w geometry
      for w in $(x xdotool search --all --onlyvisible --pid "$gauge" --name '' 2>/dev/null); do
        info "$w" | grep -q 'Override Redirect State: yes' || continue
        geometry=$(info "$w" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
          /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
        read -r mx my mw mh <<<"$geometry"
        ((mh > 150)) || continue
        echo "menu at $mx,$my ${mw}x$mh"
        ((mx >= 0 && my >= 0 && mx + mw <= 1920 && my + mh <= 1080)) || return 1
        local dx=0 dy=0
        ((dx = $1 < mx ? mx - $1 : ($1 >= mx + mw ? $1 - (mx + mw - 1) : 0)))
        ((dy = $2 < my ? my - $2 : ($2 >= my + mh ? $2 - (my + mh - 1) : 0)))
        ((dx <= 50 && dy <= 50)) && return 0
      done
      return 1
    }
    if [[ -n $item ]]; then
      # A click on the icon at the right end of the bar at the top.
      click Activate 1900 15
      waitfor 10 menu_open || fail "left click: no menu"
      if [[ $compositor == sway ]]; then
        menu_near 1900 15 || fail "left click at 1900,15: $(menu_near 1900 15 | tail -1), not at the tray"
      fi
      x xdotool key Escape
      waitfor 10 menu_closed || fail "the menu did not close"
      if [[ $compositor == sway ]]; then
        # waybar 0.9 sends the point on the icon itself: the menu opens at
        # the bar's right end all the same.
        click Activate 3 12
        waitfor 10 menu_open || fail "left click with the icon's point: no menu"
        menu_near 1919 30 || fail "left click with the icon's point: $(menu_near 1919 30 | tail -1), not below the bar's right end"
        x xdotool key Escape
        waitfor 10 menu_closed || fail "the menu did not close"
      fi
      click ContextMenu
      waitfor 10 hidden || fail "right click: the gauge stayed"
      click ContextMenu
      waitfor 10 placed || fail "right click again: the gauge did not come back in place"
      screen_check "shown again through the tray"
      choose_hide || fail "could not choose Hide from the dial's menu"
      waitfor 10 hidden || fail "\"Hide\" with a tray did not hide the gauge"
      click ContextMenu
      waitfor 10 placed || fail "the tray did not bring the hidden gauge back"
    fi
  else
    echo "-- $compositor: no tray, so \"Hide\" stays disabled"
    choose_hide || fail "could not open the dial's menu"
    sleep 1
    shown || fail "\"Hide\" without a tray hid the gauge: nothing could bring it back"
    ! menu_open || x xdotool key Escape
    attention_check "after the menu"
  fi

  echo "-- $compositor: dragging moves the gauge and its shadows together"
  x xdotool mousemove "${hub%,*}" "${hub#*,}" mousedown 1 sleep 0.2 \
    mousemove $((${hub%,*} - 100)) $((${hub#*,} + 50)) sleep 0.2 \
    mousemove $((${hub%,*} - 300)) $((${hub#*,} + 200)) sleep 0.3 mouseup 1 ||
    fail "xdotool could not drag"
  moved() { # moved DX DY: the gauge and its shadows expected that far on
    gauge_at=$((${gauge_at%,*} + $1)),$((${gauge_at#*,} + $2))
    shadows_at=$((${shadows_at%,*} + $1)),$((${shadows_at#*,} + $2))
  }
  moved -300 200
  waitfor 10 placed || fail "after the drag the gauge is at $(place "$(window Dialvane)"), expected $gauge_at"
  attention_check "after the drag"
  transient_check "after the drag"
  stacking_check "after the drag"

  if [[ $compositor == kwin ]]; then
    # KWin's focus stealing prevention turns down a program that raises
    # itself over the active program, and marks it as demanding attention.
    echo "-- kwin: another start brings the gauge above the active program"
    x xmessage -geometry 300x100+1400+200 "another program" >/dev/null 2>&1 &
    pids+=($!)
    local other=""
    waitfor 10 sh -c "DISPLAY=$xdisplay XAUTHORITY=$xauth xdotool search --onlyvisible --name '^xmessage\$'" ||
      fail "xmessage did not show"
    other=$(x xdotool search --onlyvisible --name '^xmessage$' | head -1)
    active() { x xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$other")\$"; }
    x xdotool mousemove 1410 210 click 1
    waitfor 10 active || fail "xmessage did not become the active window"
    DISPLAY=$xdisplay XAUTHORITY=$xauth WAYLAND_DISPLAY=$wayland QT_QPA_PLATFORM=wayland \
      XDG_CONFIG_HOME="$here/config" "$program" >"$here/second.log" 2>&1 || fail "another start failed"
    above_other() {
      local order
      order=" $(x xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g') "
      local before_dial=${order%% $(printf '0x%x' "$(window Dialvane)") *}
      [[ $before_dial == *" $(printf '0x%x' "$other")"* ]]
    }
    waitfor 10 above_other || fail "another start left the gauge below the active program"
    attention_check "after another start"
    stacking_check "after another start"
  fi

  if [[ $compositor == sway ]]; then
    echo "-- sway: a brisk drag with sway's own pointer, and snapping below the bar"
    cursor() { SWAYSOCK=$swaysock swaymsg -q -- seat seat0 cursor "$@"; }
    hub=$((${gauge_at%,*} + 52)),$((${gauge_at#*,} + 53))
    cursor set "${hub%,*}" "${hub#*,}"
    sleep 0.5
    # A person holds the button a moment before the flick; then 500 pixels
    # left and 400 down in ten moves within about a quarter second (2,500
    # pixels a second): the pointer leaves the dial's window at the second.
    cursor press button1
    sleep 0.2
    local started=$EPOCHREALTIME i
    for ((i = 0; i < 10; i++)); do
      cursor move -50 40
      sleep 0.02
    done
    local took=$(((${EPOCHREALTIME/./} - ${started/./}) / 1000))
    cursor release button1
    moved -500 400
    waitfor 10 placed ||
      fail "a brisk drag (640 px in $took ms): the gauge is at $(place "$(window Dialvane)"), expected $gauge_at"
    # Let go: the pointer moves on without it.
    local dropped
    dropped=$(place "$(window Dialvane)")
    cursor move -100 -100
    sleep 1
    [[ $(place "$(window Dialvane)") == "$dropped" ]] ||
      fail "after the release the gauge followed the pointer from $dropped to $(place "$(window Dialvane)")"
    # Dropped 4 pixels below the bar, it snaps to the bar's edge (30).
    hub=$((${gauge_at%,*} + 52)),$((${gauge_at#*,} + 53))
    cursor set "${hub%,*}" "${hub#*,}"
    sleep 0.5
    cursor press button1
    sleep 0.2
    local up=$((34 - ${gauge_at#*,}))
    for ((i = 1; i <= 4; i++)); do cursor move 0 $((up / 4)); sleep 0.1; done
    cursor move 0 $((up - 4 * (up / 4)))
    sleep 0.3
    cursor release button1
    moved 0 $((30 - ${gauge_at#*,}))
    waitfor 10 placed || fail "dropped 4 pixels below the bar, the gauge is at $(place "$(window Dialvane)"), expected $gauge_at"
  fi

  kill -0 "$gauge" 2>/dev/null || fail "the gauge ended: $(cat "$here/gauge.log")"
  ((failures == 0)) || { echo "$failures failure(s) under $compositor"; return 1; }
  echo "$compositor: passed"
}

if [[ ${1:-} == --session ]]; then
  shift
  session "$@"
  exit
fi

# ---------------------------------------------------------------------------
self=$(realpath "$0")
root=$(cd "$(dirname "$self")/../.." && pwd)
build=$(realpath "${1:-$root/build/linux}")
shift || true
compositors=("$@")
((${#compositors[@]})) || compositors=(sway kwin mutter)
[[ -x $build/dialvane ]] || { echo "no dialvane in $build (build it first)"; exit 1; }

# What the test user runs lies where it can read it.
work=$(mktemp -d /tmp/dialvane-wayland.XXXXXX)
chmod 755 "$work"
cp "$build/dialvane" "$self" "$work/"
# sway's pointer device.
if [[ " ${compositors[*]} " == *" sway "* ]]; then
  [[ -x $build/virtual_pointer ]] || { echo "no virtual_pointer in $build (libwayland-dev missing?)"; exit 1; }
  cp "$build/virtual_pointer" "$work/"
fi

run=()
if [[ $(id -u) -eq 0 ]]; then
  user=dialvane-test
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  chown -R "$user" "$work"
  run=(runuser -u "$user" --)
fi

failed=()
for c in "${compositors[@]}"; do
  start=$SECONDS
  # The compositors, the bus and the desktop services talk a lot: their
  # words go to a log, shown when something failed.
  log=$work/$c.log
  if "${run[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$work" \
    timeout -k 10 120 dbus-run-session -- bash "$work/$(basename "$self")" --session "$c" "$work" \
    >"$log" 2>&1; then
    grep -E '^(--|FAIL)|passed' "$log" || true
  else
    failed+=("$c")
    grep -E '^(--|FAIL)' "$log" || tail -30 "$log"
  fi
  echo "$c took $((SECONDS - start)) s"
done
if ((${#failed[@]})); then
  echo "Wayland desktop tests failed under: ${failed[*]} (logs kept in $work)" >&2
  exit 1
fi
rm -rf "$work"
echo "Wayland desktop tests passed: ${compositors[*]}"
