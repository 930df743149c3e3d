#!/usr/bin/python3
# The reader of scripts/lib/screen-reader-test.sh: starts a desktop of its own
# (Xvfb, openbox, a tint2 tray) and the accessibility bus, runs the built
# gauge over a fake /proc/meminfo and /proc/stat of known loads, and checks
# through AT-SPI what a screen reader finds: the gauge window with its two
# dials as progress bars, their values, their places at scale 1 and 2, after
# a drag and in the large format, the announcements of a changing figure,
# the popup menu, the About box and the process list, and that a hidden
# gauge is nothing to read.
#
#   screen-reader.py PROGRAM DIAL_AREAS_PROBE   (inside a session bus of its own)
#
# Prints one line per check; exits 1 on the first failure.

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import Gio, GLib

PROGRAM = os.path.abspath(sys.argv[1])
# Prints the dials' rectangles as the core places them, for a format and scale.
DIAL_AREAS_PROBE = os.path.abspath(sys.argv[2])
# MemTotal and MemAvailable of the fake /proc/meminfo: 42 % in use.
MEM_TOTAL_KB = 8_000_000
MEM_AVAILABLE_KB = 4_640_000
MEMORY_PERCENT = (MEM_TOTAL_KB - MEM_AVAILABLE_KB) * 100 // MEM_TOTAL_KB
assert (MEM_TOTAL_KB - MEM_AVAILABLE_KB) * 100 % MEM_TOTAL_KB == 0
EVENT_SECONDS = 10
# The processor load of the fake /proc/stat while the values are read.
PROCESSOR_PERCENT = 30

# The dials of the small format at scale 1 (left, top, right, bottom, the
# last two exclusive): each the square about its hub that holds the rim.
DIALS_AT_1 = {"Processor load": (12, 13, 93, 94), "Memory load": (72, 0, 137, 65)}


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def wait_for(what, probe, timeout=20.0):
    """The first true answer of probe() within timeout seconds."""
    end = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            answer = probe()
            if answer:
                return answer
        except GLib.Error as error:  # an object going while asked
            last_error = error
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what +
                          (f" ({last_error})" if last_error else ""))
        time.sleep(0.05)


def dials_at(scale):
    """DIALS_AT_1 at a whole scale, by the gauge's rounding: a hub c goes to
    floor((c + 0.5) s), a length v to round(v s)."""
    dials = {}
    for name, (left, top, right, bottom) in DIALS_AT_1.items():
        reach = (right - left - 1) // 2
        hub_x, hub_y = left + reach, top + reach
        x, y = int((hub_x + 0.5) * scale), int((hub_y + 0.5) * scale)
        r = round(reach * scale)
        dials[name] = (x - r, y - r, x + r + 1, y + r + 1)
    return dials


class X:
    """What the tests ask the X server directly."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XGetSelectionOwner.restype = ctypes.c_ulong
        self.lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.display = self.lib.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure("cannot open display " + display)

    def selection_owned(self, name):
        atom = self.lib.XInternAtom(self.display, name.encode(), 0)
        return self.lib.XGetSelectionOwner(self.display, atom) != 0


class Desktop:
    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                    "-nolisten", "tcp"], pass_fds=(write,))
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise Failure("Xvfb did not start")
                number += byte
        self.display = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.display
        self.x = X(self.display)
        home = os.path.join(folder, "desktop")
        os.makedirs(home)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                        XDG_CACHE_HOME=home + "/cache", XDG_DATA_HOME=home + "/data")
        self.start(["openbox", "--sm-disable"], env=self.env)
        wait_for("openbox", lambda: self.x.selection_owned("WM_S0"))
        self.start(["tint2"], env=self.env)
        wait_for("the tray of tint2", lambda: self.x.selection_owned("_NET_SYSTEM_TRAY_S0"))

    def start(self, command, **options):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            stop(process)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True, env=self.env)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def window_geometry(name):
    """Place and size of the mapped X window titled `name`, or None."""
    result = subprocess.run(["xwininfo", "-name", name], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    fields = {}
    for line in result.stdout.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    if fields.get("Map State") != "IsViewable":
        return None
    return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                          "Width", "Height"))


def start_accessibility_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def owned():
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)),
                                  GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 2000, None)
        return reply.unpack()[0]

    wait_for("the accessibility bus", owned)
    return launcher


class FakeStat:
    """A /proc/stat whose summed cpu line runs at the load asked for, so that
    the processor dial reads a known figure whatever else the machine runs.
    Ten times a second 100 ticks go by; the numbers keep their width, so each
    update overwrites the line in place for the program's open file."""

    def __init__(self, path):
        self.path = path
        self.load = PROCESSOR_PERCENT
        self.busy = self.idle = 10**6
        self.file = open(path, "w+b", buffering=0)
        self.write()
        self.running = True
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def write(self):
        line = f"cpu  {self.busy:012d} 000000000000 000000000000 {self.idle:012d}"
        line += " 000000000000" * 6 + "\n"
        os.pwrite(self.file.fileno(), line.encode(), 0)

    def run(self):
        while self.running:
            time.sleep(0.1)
            self.busy += self.load
            self.idle += 100 - self.load
            self.write()

    def stop(self):
        self.running = False
        self.thread.join()
        self.file.close()


class Gauge:
    """One run of the program, with its own settings and the fake meminfo
    and /proc/stat."""

    def __init__(self, desktop, folder, smoothing, on_top=False, extra_env=None):
        self.desktop = desktop
        config = os.path.join(folder, "config")
        runtime = os.path.join(folder, "runtime")
        os.makedirs(os.path.join(config, "Dialvane"))
        os.makedirs(runtime, mode=0o700)
        os.makedirs(os.path.join(folder, "home"))
        # Small format, opaque, at (400, 300). Smoothing: the needles glide
        # and the dials are kept at every frame.
        with open(os.path.join(config, "Dialvane", "dialvane.ini"), "wb") as f:
            f.write(b"0\r\n0\r\n" + (b"1" if on_top else b"0") + b"\r\n400\r\n300\r\n" +
                    (b"TRUE" if smoothing else b"FALSE") + b"\r\n")
        meminfo = os.path.join(folder, "meminfo")
        with open(meminfo, "w") as f:
            f.write(f"MemTotal:       {MEM_TOTAL_KB} kB\n"
                    f"MemFree:        {MEM_AVAILABLE_KB // 2} kB\n"
                    f"MemAvailable:   {MEM_AVAILABLE_KB} kB\n"
                    "Buffers:          1000 kB\n")
        self.stat = FakeStat(os.path.join(folder, "stat"))
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                                 "QT_SCREEN_SCALE_FACTORS", "QT_ACCESSIBILITY")}
        self.env.update(DISPLAY=desktop.display, HOME=os.path.join(folder, "home"),
                        XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(extra_env or {}))
        # A mount namespace of its own, where /proc/meminfo and /proc/stat are
        # the fakes. Without root, a user namespace where the mounts are made
        # as root, and a second one where the program is this user again, as
        # its session bus expects.
        if os.geteuid() == 0:
            namespace, as_user = ["unshare", "--mount"], ""
        else:
            namespace = ["unshare", "--user", "--map-root-user", "--mount"]
            as_user = f"unshare --user --map-user={os.getuid()} --map-group={os.getgid()} "
        self.command = namespace + [
            "sh", "-c",
            'mount --bind "$1" /proc/meminfo && mount --bind "$2" /proc/stat && '
            f'exec {as_user}"$3"', "sh", meminfo, self.stat.path, PROGRAM]
        self.log = open(os.path.join(folder, "program.log"), "wb")
        self.process = subprocess.Popen(self.command, env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)

    def start_again(self):
        """A second start, which shows the running gauge and ends."""
        again = subprocess.run(self.command, env=self.env, stdin=subprocess.DEVNULL,
                               stdout=self.log, stderr=self.log, timeout=20)
        check(again.returncode == 0, "a second start ended at once")

    def stop(self):
        stop(self.process)
        self.stat.stop()
        self.log.close()


def reader():
    # Imported once the accessibility bus runs: it is looked up at import.
    import pyatspi
    return pyatspi


def find_application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def gauge_window(app):
    app.clear_cache()
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == "Dialvane":
            return child
    return None


def states(pyatspi, accessible):
    accessible.clear_cache()
    return set(accessible.getState().getStates())


def extents(pyatspi, accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.x + e.width, e.y + e.height)


def expected_extents(geometry, area):
    x, y = geometry[0], geometry[1]
    return (x + area[0], y + area[1], x + area[2], y + area[3])


def check_dials(pyatspi, window, scale, smoothing):
    """Both dials, in order, as read-only progress bars on their rectangles."""
    def children():
        window.clear_cache()
        return window.childCount == 2

    # The dials come with the first sampling tick.
    check(wait_for("the dials in the gauge window", children),
          f"scale {scale}: the gauge window holds two children")
    dials = [window.getChildAtIndex(i) for i in range(2)]
    check([d.name for d in dials] == ["Processor load", "Memory load"],
          f"scale {scale}: named Processor load and Memory load, in that order")
    check(all(d.getRole() == pyatspi.ROLE_PROGRESS_BAR for d in dials),
          f"scale {scale}: both are progress bars")
    for d in dials:
        value = d.queryValue()
        check(value.minimumValue == 0 and value.maximumValue == 100,
              f"scale {scale}: {d.name} goes from 0 to 100")
        check(pyatspi.STATE_SHOWING in states(pyatspi, d) and
              pyatspi.STATE_VISIBLE in states(pyatspi, d), f"scale {scale}: {d.name} shows")
    memory = dials[1].queryValue()
    wait_for(f"the memory dial to read {MEMORY_PERCENT}",
             lambda: memory.currentValue == MEMORY_PERCENT)
    check(memory.currentValue == MEMORY_PERCENT,
          f"scale {scale}: Memory load reads {MEMORY_PERCENT}, the fake meminfo's load")
    processor = dials[0].queryValue()
    if smoothing:
        # A glide comes to rest within 2 of the reading, and the dial shows
        # where it rested.
        wait_for(f"the processor dial to come near {PROCESSOR_PERCENT}",
                 lambda: abs(processor.currentValue - PROCESSOR_PERCENT) <= 2)
        value = processor.currentValue
        check(abs(value - PROCESSOR_PERCENT) <= 2 and value == int(value),
              f"scale {scale}: Processor load reads a whole percent near {PROCESSOR_PERCENT},"
              f" the fake stat's load ({value})")
    else:
        wait_for(f"the processor dial to read {PROCESSOR_PERCENT}",
                 lambda: processor.currentValue == PROCESSOR_PERCENT)
        check(processor.currentValue == PROCESSOR_PERCENT,
              f"scale {scale}: Processor load reads {PROCESSOR_PERCENT}, the fake stat's load")
    geometry = wait_for("the gauge's X window", lambda: window_geometry("Dialvane"))
    areas = dials_at(scale)
    for d in dials:
        want = expected_extents(geometry, areas[d.name])
        got = extents(pyatspi, d)
        check(got == want, f"scale {scale}: {d.name} stands on its dial {want}, got {got}")
    return dials


def count_announcements(pyatspi, dials, stat):
    """When each dial's value changes were heard, over EVENT_SECONDS while
    the processor's load keeps changing."""
    heard_at = {d.name: [] for d in dials}
    began = time.monotonic()

    def heard(event):
        if event.source in dials:
            heard_at[event.source.name].append(time.monotonic() - began)

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-value")
    loop = GLib.MainLoop()

    # A new load every 700 ms: the figure changes more often than it may
    # be announced.
    def change():
        stat.load = 90 if stat.load < 50 else 10
        return True

    changing = GLib.timeout_add(700, change)
    GLib.timeout_add(EVENT_SECONDS * 1000, loop.quit)
    loop.run()
    GLib.source_remove(changing)
    stat.load = PROCESSOR_PERCENT
    pyatspi.Registry.deregisterEventListener(heard, "object:property-change:accessible-value")
    return heard_at


class MenuFocus:
    """The menu items that take the focus. Qt keeps popup menus out of the
    application's children: a reader meets them through the focus of their
    items. Listened to from the start, so that the program knows of the
    listener long before the first menu opens."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.found = []
        self.loop = None
        self.armed = False
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")

    def heard(self, event):
        roles = (self.pyatspi.ROLE_MENU_ITEM, self.pyatspi.ROLE_CHECK_MENU_ITEM,
                 self.pyatspi.ROLE_RADIO_MENU_ITEM, self.pyatspi.ROLE_MENU)
        if event.detail1 == 1 and event.source is not None and event.source.getRole() in roles:
            self.found.append(event.source)
            if self.loop and self.armed:
                self.loop.quit()

    def after(self, desktop, keys, timeout=10.0):
        """The item that takes the focus after `keys` are pressed."""
        self.loop = GLib.MainLoop()

        # What came before is dispatched first and is no answer.
        def press():
            self.found.clear()
            desktop.xdotool("key", "--delay", "80", *keys)
            self.armed = True
            return False

        GLib.timeout_add(100, press)
        GLib.timeout_add(int(timeout * 1000), self.loop.quit)
        self.loop.run()
        self.loop = None
        self.armed = False
        if not self.found:
            raise Failure("no menu item took the focus after " + " ".join(keys))
        return self.found[-1]


def processor_hub(geometry):
    """The screen point of the processor dial's hub, small format at scale 1."""
    left, top, right, _ = DIALS_AT_1["Processor load"]
    reach = (right - left - 1) // 2
    return (geometry[0] + left + reach, geometry[1] + top + reach)


def open_menu(desktop, geometry):
    hub = processor_hub(geometry)
    desktop.xdotool("mousemove", str(hub[0]), str(hub[1]))
    desktop.xdotool("click", "3")


def menu_items(pyatspi, menu):
    menu.clear_cache()
    items = []
    for i in range(menu.childCount):
        item = menu.getChildAtIndex(i)
        if item is None or not item.name:  # separators
            continue
        try:
            action = item.queryAction()
            binding = action.getKeyBinding(0) if action.nActions else ""
        except NotImplementedError:
            binding = ""
        items.append((item.name, binding, pyatspi.STATE_CHECKED in states(pyatspi, item), item))
    return items


def check_menu(pyatspi, focus, desktop, geometry):
    """The popup menu of a right click on the dial, as a reader meets it:
    captions, the letters that choose them, check marks. Ends with the
    gauge hidden through Visibility, Hide."""
    open_menu(desktop, geometry)
    first = focus.after(desktop, ["Down"])
    check(first.name == "Visibility", f"Down in the menu comes to Visibility ({first.name!r})")
    menu = first.parent
    items = menu_items(pyatspi, menu)
    print("menu:", [(name, binding, checked) for name, binding, checked, _ in items], flush=True)
    captions = [name for name, _, _, _ in items]
    for wanted in ("Visibility", "Format", "Transparency", "Always on top", "Smooth pointing",
                   "Exit", "About"):
        check(wanted in captions, f"the menu offers {wanted}")
    letters = []
    for name, binding, _, _ in items:
        letter = binding.removeprefix("Alt+").lower()
        check(len(letter) == 1 and letter in name.lower(),
              f"{name} has the key binding of a letter of its own caption ({binding})")
        letters.append(letter)
    check(len(set(letters)) == len(letters), "no two entries share a letter")
    checked = {name: mark for name, _, mark, _ in items}
    check(checked["Always on top"] and not checked["Smooth pointing"],
          "Always on top reads as checked and Smooth pointing not, as set")

    # Visibility's submenu: Show is the mark, and Hide its letter away.
    shown = focus.after(desktop, ["Right"])
    submenu = menu_items(pyatspi, shown.parent)
    print("Visibility:", [(n, b, c) for n, b, c, _ in submenu], flush=True)
    check([n for n, _, _, _ in submenu] == ["Show", "Hide"], "Visibility offers Show and Hide")
    check(submenu[0][2] and not submenu[1][2], "Show is checked, Hide is not")
    desktop.xdotool("key", "h")
    return menu


def probed_areas(format_, scale):
    out = subprocess.run([DIAL_AREAS_PROBE, str(format_), str(scale)], capture_output=True,
                         text=True, check=True).stdout.split("\n")
    return {name: tuple(int(n) for n in line.split())
            for name, line in zip(("Processor load", "Memory load"), out)}


def check_about(pyatspi, focus, desktop, app, geometry):
    """The About box, chosen with its letter: an alert named by its title,
    its text and its OK button."""
    open_menu(desktop, geometry)
    focus.after(desktop, ["Down"])
    desktop.xdotool("key", "b")

    def about():
        app.clear_cache()
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) \
                    and pyatspi.STATE_SHOWING in states(pyatspi, child):
                return child
        return None

    box = wait_for("the About box", about)
    check(box.name.startswith("Dialvane") and "v2" in box.name,
          f"the About box is an alert named by its title ({box.name!r})")
    parts = [box.getChildAtIndex(i) for i in range(box.childCount)]
    texts = [c.name for c in parts if c is not None and c.getRole() == pyatspi.ROLE_LABEL]
    check(any(t.startswith(box.name) for t in texts), "its text begins with the title")
    buttons = []
    for c in parts:
        if c is not None:
            buttons += [c] + [c.getChildAtIndex(i) for i in range(c.childCount)]
    ok = [b for b in buttons if b is not None and b.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check([b.name for b in ok] == ["OK"] and pyatspi.STATE_FOCUSED in states(pyatspi, ok[0]),
          "its one button, OK, has the focus")
    desktop.xdotool("key", "Return")
    wait_for("the About box to close", lambda: about() is None)


def check_process_list(pyatspi, app):
    """The hidden process list: a table of processes with its columns."""
    app.clear_cache()
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    lists = [w for w in windows if w is not None and w.name == "Process CPU usage"]
    check(len(lists) == 1, "the process list window is in the tree")
    check(pyatspi.STATE_SHOWING not in states(pyatspi, lists[0]), "hidden, it is not showing")
    tables = [lists[0].getChildAtIndex(i) for i in range(lists[0].childCount)]
    tables = [t for t in tables if t is not None and t.getRole() == pyatspi.ROLE_TABLE]
    check(len(tables) == 1, "it holds a table")
    table = tables[0].queryTable()
    columns = [table.getColumnDescription(c) for c in range(table.nColumns)]
    check(columns == ["Process", "PID", "CPU"], f"the table's columns: {columns}")
    check(table.nRows >= 2, f"the table has rows ({table.nRows})")
    first = table.getAccessibleAt(0, 0)
    check(first is not None and first.name == "System Idle Process",
          "its first row is the idle entry")


def main():
    folder = tempfile.mkdtemp(prefix="dialvane-reader-")
    desktop = None
    gauges = []
    launcher = None
    try:
        desktop = Desktop(folder)
        launcher = start_accessibility_bus()
        pyatspi = reader()
        focus = MenuFocus(pyatspi)

        # Scale 1: tree, values, places, announcements, menu, hiding.
        gauge = Gauge(desktop, os.path.join(folder, "scale-1"), smoothing=False, on_top=True)
        gauges.append(gauge)
        app = wait_for("the gauge to register with the accessibility bus",
                       lambda: find_application(pyatspi, gauge.process.pid))
        window = wait_for("the gauge window in the tree", lambda: gauge_window(app))
        check(window.getRole() in (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME),
              "the gauge is a window named Dialvane")
        dials = check_dials(pyatspi, window, 1, smoothing=False)

        heard_at = count_announcements(pyatspi, dials, gauge.stat)
        print("announcements (seconds into the listening):", heard_at, flush=True)
        processor = len(heard_at["Processor load"])
        check(1 <= processor <= EVENT_SECONDS + 1,
              f"the changing processor load was announced, at most once a second "
              f"({processor} in {EVENT_SECONDS} s)")
        # The memory dial reached its figure just before: the announcement
        # of that change may still be held back for up to a second.
        memory = heard_at["Memory load"]
        check(len(memory) <= 1 and all(t < 2.5 for t in memory),
              "the steady memory load was not announced again")

        # Dragged: the dials go along.
        before = window_geometry("Dialvane")
        hub = processor_hub(before)
        desktop.xdotool("mousemove", str(hub[0]), str(hub[1]))
        desktop.xdotool("mousedown", "1")
        for step in range(1, 11):
            desktop.xdotool("mousemove", str(hub[0] - 20 * step), str(hub[1] + 10 * step))
        desktop.xdotool("mouseup", "1")
        after = wait_for("the gauge to move", lambda: (lambda g: g if g and g[:2] != before[:2]
                                                        else None)(window_geometry("Dialvane")))
        check(after[:2] == (before[0] - 200, before[1] + 100),
              f"the drag moved the gauge by (-200, 100): {before[:2]} to {after[:2]}")
        for d in dials:
            want = expected_extents(after, DIALS_AT_1[d.name])
            check(wait_for(f"{d.name} to follow the drag",
                           lambda: extents(pyatspi, d) == want), f"{d.name} followed the drag")

        check_process_list(pyatspi, app)
        check_about(pyatspi, focus, desktop, app, after)
        check_menu(pyatspi, focus, desktop, after)
        wait_for("the gauge to hide", lambda: window_geometry("Dialvane") is None)

        def not_offered():
            w = gauge_window(app)
            return w is None or not ({pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE} &
                                     states(pyatspi, w))

        check(wait_for("the hidden gauge to leave the readers", not_offered),
              "the hidden gauge is gone or neither showing nor visible")
        for d in dials:
            check(not ({pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE} & states(pyatspi, d)),
                  f"hidden, {d.name} is neither showing nor visible")

        gauge.start_again()
        wait_for("the gauge to show again", lambda: window_geometry("Dialvane"))
        shown = wait_for("the gauge to be offered again",
                         lambda: (lambda w: w if w and pyatspi.STATE_SHOWING in
                                  states(pyatspi, w) else None)(gauge_window(app)))
        check(pyatspi.STATE_VISIBLE in states(pyatspi, shown), "shown again, it is offered again")

        # Format, Large: the dials grow and stand where the large gauge
        # draws them.
        small = wait_for("the gauge's X window", lambda: window_geometry("Dialvane"))
        check(probed_areas(0, 1) == DIALS_AT_1, "the probe's small dials are the known ones")
        open_menu(desktop, small)
        focus.after(desktop, ["Down"])
        desktop.xdotool("key", "--delay", "80", "f", "l")
        large_areas = probed_areas(1, 1)

        def on_large_dials():
            g = window_geometry("Dialvane")
            if not g or g[2:] == small[2:]:
                return False
            return all(extents(pyatspi, d) == expected_extents(g, large_areas[d.name])
                       for d in dials)

        check(wait_for("the dials of the large format", on_large_dials),
              "after Format, Large, both stand on the large dials")
        gauge.stop()
        wait_for("the gauge to end", lambda: window_geometry("Dialvane") is None)

        # Scale 2, from Qt's variable and from the X resources.
        for name, extra, resources in (("qt-scale-factor", {"QT_SCALE_FACTOR": "2"}, None),
                                       ("xft-dpi", {}, "Xft.dpi: 192\n")):
            if resources:
                subprocess.run(["xrdb", "-merge"], input=resources, text=True, check=True,
                               env=desktop.env)
            gauge = Gauge(desktop, os.path.join(folder, name), True, extra_env=extra)
            gauges.append(gauge)
            app = wait_for(f"{name}: the gauge to register",
                           lambda: find_application(pyatspi, gauge.process.pid))
            window = wait_for(f"{name}: the gauge window in the tree", lambda: gauge_window(app))
            print("scale 2 from", name, flush=True)
            check_dials(pyatspi, window, 2, smoothing=True)
            gauge.stop()
            wait_for("the gauge to end", lambda: window_geometry("Dialvane") is None)
        print("All screen reader checks passed.", flush=True)
        return 0
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr, flush=True)
        for gauge in gauges:
            try:
                with open(gauge.log.name, "rb") as log:
                    sys.stderr.write(log.read().decode(errors="replace")[-3000:])
            except OSError:
                pass
        return 1
    finally:
        for gauge in gauges:
            if not gauge.log.closed:
                gauge.stop()
        if launcher:
            stop(launcher)
        if desktop:
            desktop.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
