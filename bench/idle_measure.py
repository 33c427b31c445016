"""Starts Vorundix and the two reference windows side by side under Xvfb and reports what
each costs while it has nothing to do. Run through bench/idle.sh."""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, error, protocol

build, seconds, event_count = os.path.abspath(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
# Another build of Vorundix to measure beside this one (say, before a change)
other = os.environ.get("VORUNDIX_OTHER")
# Start-up only: the idle phases left out
startup_only = os.environ.get("VORUNDIX_STARTUP_ONLY") == "1"
runs = int(os.environ.get("VORUNDIX_RUNS", "5"))
# A built-in sound for the reminders (say AttentionM.wav), played at start-up as a user who
# chose one hears it; none by default
sound = os.environ.get("VORUNDIX_SOUND", "")
CLK_TCK = os.sysconf("SC_CLK_TCK")


def events_file(count):
    # yearly events whose notice covers the year: every one of them is due at start-up
    lines = ["[Version]", "Version=v3", "[Check]", f"Check={count}"]
    sections = {"Dates": [], "Notice": [], "Events": [], "Pending": []}
    for i in range(1, count + 1):
        sections["Dates"].append(f"{i}={(i % 28) + 1:02d}-12-xx : Yearly")
        sections["Notice"].append(f"{i}=365")
        sections["Events"].append(f"{i}=Event number {i}")
        sections["Pending"].append(f"{i}=N")
    for name, rows in sections.items():
        lines += [f"[{name}]"] + rows
    lines += ["[Sound]", f"AttentionSound={sound}", "[Interval]", "CheckInterval=3600000",
              "[Duration]", "PendingDuration=4"]
    return "\r\n".join(lines) + "\r\n"


def copy_sound(folder, executable_dir):
    """The sound module and the sound beside a copied program, as an installed one finds them."""
    if not sound:
        return
    module = os.path.join(executable_dir, "libvorundix-sound.so")
    if not os.path.exists(module):
        module = os.path.join(build, "libvorundix-sound.so")
    shutil.copy(module, folder)
    shutil.copy(os.path.join(build, sound), folder)


def thread_switches(pid):
    """Context switches of each live thread, by thread id."""
    switches = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                switches[task] = sum(int(line.split()[1]) for line in f
                                     if "ctxt_switches:" in line)
        except FileNotFoundError:
            pass
    return switches


def counters(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLK_TCK
    rss = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    return thread_switches(pid), cpu, rss


def wakeups_between(before, after):
    # threads that ended meanwhile take their count with them; new ones count whole
    return sum(count - before.get(tid, 0) for tid, count in after.items())


def windows_of(dpy, pid):
    pid_atom = dpy.intern_atom("_NET_WM_PID")
    found = []
    for w in dpy.screen().root.query_tree().children:
        try:  # short-lived windows (tooltips, menus) may be gone by now
            prop = w.get_full_property(pid_atom, X.AnyPropertyType)
            if prop and prop.value[0] == pid and w.get_attributes().map_state == X.IsViewable:
                found.append(w)
        except error.XError:
            pass
    return found


def close_all(dpy, pid):
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    for w in windows_of(dpy, pid):
        event = protocol.event.ClientMessage(window=w, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(event)
    dpy.flush()


def watch_maps(dpy):
    """Have the display report every top-level window that is mapped."""
    dpy.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()


def window_pid(dpy, window):
    try:
        prop = window.get_full_property(dpy.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
        return prop.value[0] if prop else None
    except error.XError:  # gone already
        return None


def first_window(dpy, pid, since, timeout=60.0):
    """Seconds from `since` until the display maps a window of the process, taken from its
    map notification as it arrives (a poll would add up to its period)."""
    while time.monotonic() - since < timeout:
        while dpy.pending_events():
            event = dpy.next_event()
            if event.type == X.MapNotify and window_pid(dpy, event.window) == pid:
                return time.monotonic() - since
        select.select([dpy.fileno()], [], [], 0.05)
    return float("nan")


def forget_events(dpy):
    dpy.sync()
    while dpy.pending_events():
        dpy.next_event()


def startup(dpy, name, command, env, cwd):
    """Seconds from start to a visible window, and memory once it has settled."""
    forget_events(dpy)
    started = time.monotonic()
    p = subprocess.Popen(command, env=env, cwd=cwd, stderr=subprocess.DEVNULL)
    shown = first_window(dpy, p.pid, started)
    time.sleep(1.5)
    rss = counters(p.pid)[2]
    p.terminate()
    p.wait(timeout=10)
    return name, shown, rss / 1024


def medians(starts):
    """Per program, in the order first measured: median time and median memory."""
    names = list(dict.fromkeys(name for name, _, _ in starts))
    result = []
    for name in names:
        times = sorted(t for n, t, _ in starts if n == name)
        memory = sorted(r for n, _, r in starts if n == name)
        result.append((name, times[len(times) // 2], memory[len(memory) // 2]))
    return result


def measure(procs, phase):
    start = {name: counters(p.pid) for name, p in procs.items()}
    time.sleep(seconds)
    rows = []
    for name, p in procs.items():
        s0, c0, _ = start[name]
        s1, c1, rss = counters(p.pid)
        rows.append((name, phase, wakeups_between(s0, s1) / seconds, (c1 - c0) / seconds * 3600,
                     rss / 1024))
    return rows


def main():
    work = tempfile.mkdtemp(prefix="vorundix-idle-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    program = os.path.join(work, "program")
    os.mkdir(program)
    shutil.copy(os.path.join(build, "vorundix"), program)
    copy_sound(program, build)
    with open(os.path.join(program, "Events.dat"), "w") as f:
        f.write(events_file(event_count))

    screen = ":" + str(90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", screen, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    # A status area, so that closing a window hides it as on a desktop
    tray_host = subprocess.Popen(["trayer", "--align", "right"], env=dict(os.environ, DISPLAY=screen),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    # A session bus, as a desktop session has one: without it every program would start
    # dbus-launch through the display to make one, a cost no login pays.
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    bus_address = bus.stdout.readline().strip()
    env = dict(os.environ, DISPLAY=screen, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               XDG_STATE_HOME=os.path.join(work, "state"), DBUS_SESSION_BUS_ADDRESS=bus_address)
    env.pop("WAYLAND_DISPLAY", None)
    ref = os.path.join(build, "bench", "idle_reference")
    procs = {}
    try:
        procs["bare Qt window"] = subprocess.Popen([ref, "bare"], env=env, stderr=subprocess.DEVNULL)
        procs["Qt clock window"] = subprocess.Popen([ref, "clock"], env=env, stderr=subprocess.DEVNULL)
        procs[f"Vorundix ({event_count} events)"] = subprocess.Popen(
            [os.path.join(program, "vorundix")], env=env, cwd=work, stderr=subprocess.DEVNULL)
        if other:
            other_program = os.path.join(work, "other")
            os.mkdir(other_program)
            shutil.copy(other, other_program)
            copy_sound(other_program, os.path.dirname(os.path.abspath(other)))
            shutil.copy(os.path.join(program, "Events.dat"), other_program)
            other_runtime = os.path.join(work, "other-runtime")  # a lock of its own
            os.mkdir(other_runtime, 0o700)
            procs["other Vorundix"] = subprocess.Popen(
                [os.path.join(other_program, os.path.basename(other))],
                env=dict(env, XDG_RUNTIME_DIR=other_runtime), cwd=work,
                stderr=subprocess.DEVNULL)
        time.sleep(4)
        dpy = display.Display(screen)
        watch_maps(dpy)
        rows, left = [], {}
        if not startup_only:
            rows = measure(procs, "shown")
            for p in procs.values():
                close_all(dpy, p.pid)
            time.sleep(2)
            left = {name: len(windows_of(dpy, p.pid)) for name, p in procs.items()}
            rows += measure(procs, "hidden")
        for p in procs.values():
            p.terminate()
        for p in procs.values():
            p.wait(timeout=10)
        procs = {}
        starts = []
        for count in (event_count, 10000):
            with open(os.path.join(program, "Events.dat"), "w") as f:
                f.write(events_file(count))
            if other:
                shutil.copy(os.path.join(program, "Events.dat"), other_program)
            # in turns, so that a busy moment of the machine falls on all of them alike
            for _ in range(runs):
                starts.append(startup(dpy, "bare Qt window", [ref, "bare"], env, work))
                starts.append(startup(dpy, f"Vorundix ({count} events)",
                                      [os.path.join(program, "vorundix")], env, work))
                if other:
                    starts.append(startup(dpy, f"other Vorundix ({count} events)",
                                          [os.path.join(other_program, os.path.basename(other))],
                                          dict(env, XDG_RUNTIME_DIR=other_runtime), work))
    finally:
        for p in procs.values():
            p.terminate()
        for p in procs.values():
            p.wait(timeout=10)
        tray_host.terminate()
        bus.terminate()
        xvfb.terminate()
        shutil.rmtree(work, ignore_errors=True)

    if rows:
        print(f"{'program':<24} {'phase':<7} {'wakeups/s':>10} {'CPU s/hour':>11} {'RSS MiB':>8}")
        for name, phase, wakeups, cpu, rss in rows:
            print(f"{name:<24} {phase:<7} {wakeups:>10.2f} {cpu:>11.2f} {rss:>8.1f}")
        print()
    table = medians(starts)
    bare_time, bare_rss = table[0][1], table[0][2]
    print(f"{'program':<32} {'start-up to a visible window, median of ' + str(runs):>42} "
          f"{'x bare':>7} {'RSS MiB':>8} {'x bare':>7}")
    for name, seconds_to_show, rss in table:
        print(f"{name:<32} {seconds_to_show * 1000:>39.0f} ms {seconds_to_show / bare_time:>7.2f} "
              f"{rss:>8.1f} {rss / bare_rss:>7.2f}")
    for name, count in left.items():
        if count:
            print(f"warning: {name} still shows {count} window(s) after closing")


main()
