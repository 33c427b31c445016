#!/usr/bin/python3
"""The real program as a native Wayland client under a headless weston, with no tray.

Sees the alert window reach the compositor, presses "Hide in System Tray" the way a screen
reader would (through the accessibility bus) and sees the window minimised, not gone, and a
still-pending event reach a notification service. Everything runs on a private session bus
with a private compositor; exit code 77 (skipped) only when the compositor cannot start.

Usage: wayland_smoke_test.py PROGRAM
"""
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import dbus

SKIPPED = 77
ALERT_TITLE = "  Remember ..."
HIDE_BUTTON = "Hide in System Tray"
ROOT = "/org/a11y/atspi/accessible/root"
ATSPI = "org.a11y.atspi"
CHECK_TIMER_MS = 30000  # the pending check runs on this timer; the interval below is shorter


class Failure(Exception):
    pass


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    raise Failure(f"timed out after {seconds} s waiting for {what}")


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


class Session:
    """The private bus, the fake services, the compositor and the program, stopped together."""

    def __init__(self, program):
        self.dir = tempfile.mkdtemp(prefix="vorundix-wayland-")
        self.runtime = os.path.join(self.dir, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.program = program
        self.children = []

    def spawn(self, args, **kwargs):
        child = subprocess.Popen(args, **kwargs)
        self.children.append(child)
        return child

    def stop(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start_bus(self):
        daemon = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = daemon.stdout.readline().strip()
        if not self.address:
            raise Failure("dbus-daemon gave no address")
        self.bus = dbus.bus.BusConnection(self.address)

    def mock(self, *args):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.spawn([sys.executable, "-m", "dbusmock", "--session", *args], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start_services(self):
        self.notify_log = os.path.join(self.dir, "notifications.log")
        self.mock("-t", "notification_daemon", "-p", '{"capabilities": "body actions"}',
                  "-l", self.notify_log)
        # The accessibility bus is this same bus, as a desktop's bus launcher would name it.
        self.mock("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus")
        for name in ("org.freedesktop.Notifications", "org.a11y.Bus"):
            wait_for(name, lambda: self.bus.name_has_owner(name), 10)
        launcher = self.bus.get_object("org.a11y.Bus", "/org/a11y/bus")
        launcher.AddMethod("org.a11y.Bus", "GetAddress", "", "s", f"ret = {self.address!r}",
                           dbus_interface="org.freedesktop.DBus.Mock")
        launcher.AddProperties("org.a11y.Status", {"IsEnabled": True, "ScreenReaderEnabled": True},
                               dbus_interface="org.freedesktop.DBus.Mock")

    def start_compositor(self):
        """False when weston cannot start here; its log says why."""
        if not shutil.which("weston"):
            self.why_not = "weston is not installed"
            return False
        self.wayland = "vorundix-test"
        self.weston_log = os.path.join(self.dir, "weston.log")
        weston = self.spawn(["weston", "--backend=headless-backend.so", f"--socket={self.wayland}",
                             "--idle-time=0", "--logger-scopes=log,proto",
                             f"--log={self.weston_log}"],
                            env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.runtime, self.wayland)
        try:
            wait_for("the compositor's socket",
                     lambda: os.path.exists(socket) or weston.poll() is not None, 15)
        except Failure:
            pass
        if not os.path.exists(socket):
            self.why_not = "weston did not start: " + read(self.weston_log)[-600:]
            return False
        return True

    def start_program(self):
        folder = os.path.join(self.dir, "program")
        os.mkdir(folder)
        exe = os.path.join(folder, "vorundix")
        shutil.copy(self.program, exe)
        today = datetime.date.today().strftime("%d-%m-%Y")
        with open(os.path.join(folder, "Events.dat"), "w", encoding="utf-8") as f:
            f.write("[Version]\nVersion=v3\n[Check]\nCheck=1\n"
                    f"[Dates]\n1={today}\n[Notice]\n1=0\n[Events]\n1=dentist\n[Pending]\n1=N\n"
                    "[Sound]\nAttentionSound=\n[Interval]\nCheckInterval=1000\n"
                    "[Duration]\nPendingDuration=4\n")
        env = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.wayland,
                   XDG_RUNTIME_DIR=self.runtime, XDG_STATE_HOME=os.path.join(self.dir, "state"),
                   DBUS_SESSION_BUS_ADDRESS=self.address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("DISPLAY", "QT_QPA_PLATFORMTHEME", "AT_SPI_BUS_ADDRESS"):
            env.pop(name, None)
        self.program_log = os.path.join(self.dir, "program.log")
        self.process = self.spawn([exe], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                  stderr=open(self.program_log, "w"))
        self.started = time.monotonic()


class Accessible:
    """One object of the program's accessibility tree."""

    def __init__(self, bus, owner, path):
        self.bus, self.owner, self.path = bus, owner, path
        self.object = bus.get_object(owner, path, introspect=False)

    def name(self):
        return str(self.object.Get(f"{ATSPI}.Accessible", "Name",
                                   dbus_interface="org.freedesktop.DBus.Properties"))

    def role(self):
        return str(self.object.GetRoleName(dbus_interface=f"{ATSPI}.Accessible"))

    def children(self):
        return [Accessible(self.bus, str(owner), str(path)) for owner, path in
                self.object.GetChildren(dbus_interface=f"{ATSPI}.Accessible")]

    def find(self, role, name):
        for child in self.children():
            if child.role() == role and child.name() == name:
                return child
            found = child.find(role, name)
            if found:
                return found
        return None

    def press(self):
        self.object.DoAction(0, dbus_interface=f"{ATSPI}.Action")


def program_root(session):
    for owner in session.bus.list_names():
        if not owner.startswith(":") or owner == session.bus.get_unique_name():
            continue
        root = Accessible(session.bus, owner, ROOT)
        try:
            if root.name() == "Vorundix":
                return root
        except dbus.exceptions.DBusException:
            continue
    return None


def alert_toplevel(log):
    """The protocol id of the alert window's toplevel, once it has a title and a buffer."""
    titled = re.search(r"(xdg_toplevel@\d+)\.set_title\(\"" + re.escape(ALERT_TITLE) + r"\"\)", log)
    if titled and re.search(r"wl_surface@\d+\.attach\(wl_buffer@", log[titled.end():]):
        return titled.group(1)
    return None


def run(session):
    session.start_bus()
    session.start_services()
    if not session.start_compositor():
        print(f"SKIPPED: no Wayland compositor: {session.why_not}")
        return SKIPPED
    session.start_program()

    log = lambda: read(session.weston_log)
    toplevel = wait_for("the alert window on the compositor", lambda: alert_toplevel(log()), 30)
    print(f"alert window shown as {toplevel}")
    root = wait_for("the program's accessibility tree", lambda: program_root(session), 30)
    alert = wait_for("the alert window in the tree",
                     lambda: next((w for w in root.children() if w.name() == ALERT_TITLE), None), 10)
    button = alert.find("push button", HIDE_BUTTON)
    if button is None:
        raise Failure(f'no "{HIDE_BUTTON}" button in the alert window')
    button.press()

    wait_for("the alert window minimised", lambda: f"{toplevel}.set_minimized()" in log(), 10)
    time.sleep(0.5)
    if f"{toplevel}.destroy()" in log():
        raise Failure("with no tray the alert window was taken away, not minimised")
    if not any(w.name() == ALERT_TITLE for w in root.children()):
        raise Failure("the alert window left the accessibility tree")
    print("Hide in System Tray without a tray: the window stays, minimised")

    wait_for("a Still Pending notification", lambda: '"Still Pending"' in read(session.notify_log),
             CHECK_TIMER_MS / 1000 + 30)
    print("the pending event reached the notification service")
    if session.process.poll() is not None:
        raise Failure(f"the program ended with {session.process.returncode}")
    return 0


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    session = Session(os.path.abspath(sys.argv[1]))
    try:
        return run(session)
    except (Failure, dbus.exceptions.DBusException) as error:
        print(f"FAILED: {error}")
        print("program's output:\n" + read(session.program_log)[-2000:])
        print("notifications:\n" + read(getattr(session, "notify_log", ""))[-1000:])
        return 1
    finally:
        session.stop()


if __name__ == "__main__":
    sys.exit(main())
