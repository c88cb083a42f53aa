#!/usr/bin/python3
"""A smoke test with Orca, the screen reader, in front of the real program; Orca's speech, braille and sound off.

    vexlora_orca.py PROGRAM

Runs inside a desktop session the caller owns (see vexlora_atspi_test.sh orca). Orca starts with preferences
of its own and writes what it would say to its debug log, which it writes out when it ends. The program then
starts and is driven as a person would, with the X server's mouse and keys (xdotool): Orca names the window
and follows the focus into the speed box; Orca's own command key (the keypad's plus, "say all") pressed in the
window is taken by Orca and never types into the speed box, while the 7 that follows does.
"""
import json
import os
import re
import signal
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

# The shared part beside this file, imported without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_client import Failure, app_of, fail, wait_for  # noqa: E402

TIMEOUT = 10.0
program = sys.argv[1]
tmp = os.environ["VEXLORA_TEST_TMP"]


def registered_events():
    """The events the registry's clients asked for, as (bus name, event) pairs."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                          "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    bus.close_sync(None)
    return [(entry[0], entry[1]) for entry in reply]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=TIMEOUT)


def main():
    prefs = os.path.join(tmp, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    off = {"enableSpeech": False, "enableBraille": False, "enableSound": False, "enableMouseReview": False,
           "enableTutorialMessages": False, "keyboardLayout": 1, "profile": ["Default", "default"],
           "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]}
    with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
        json.dump({"general": off, "profiles": {"default": {"profile": ["Default", "default"]}},
                   "pronunciations": {}, "keybindings": {}}, settings)
    log = os.path.join(tmp, "orca.log")
    orca = subprocess.Popen(["orca", "-u", prefs, "--debug", "--debug-file", log], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    output = open(os.path.join(tmp, "program.out"), "w")
    process = None
    try:
        # Orca is ready once the registry holds its listeners for the events it presents.
        wait_for(lambda: any(event.startswith("Window:Activate") for _, event in registered_events()),
                 "Orca to listen for window:activate", seconds=30)
        process = subprocess.Popen([program], stdout=output, stderr=subprocess.STDOUT)
        app = wait_for(lambda: app_of(process.pid), "the program to join the registry")
        frame = wait_for(lambda: app.childCount > 0 and app.getChildAtIndex(0), "its frame")
        wait_for(lambda: frame.childCount == 5, "the frame's five children")
        speed = frame.getChildAtIndex(3)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^ Vexlora$"],
                                capture_output=True, text=True, timeout=TIMEOUT).stdout.split()[0]
        wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), "the frame to be active")
        # Into the speed box with the mouse; the caret to its end with a key of the program's.
        xdotool("mousemove", "--window", window, "47", "150", "click", "1")
        wait_for(lambda: speed.getState().contains(pyatspi.STATE_FOCUSED), "the speed box to have the focus")
        xdotool("key", "End")
        wait_for(lambda: speed.queryText().caretOffset == 3, "the caret at the end of '0,5'")
        xdotool("key", "KP_Add")
        xdotool("type", "7")
        wait_for(lambda: speed.queryText().getText(0, -1) != "0,5", "the 7 to reach the speed box")
        text = speed.queryText().getText(0, -1)
        if text != "0,57":
            fail("the speed box holds %r after Orca's key and a 7: Orca's key reached it" % text)
        subprocess.run(["xdotool", "key", "alt+F4"], timeout=TIMEOUT)
        if process.wait(timeout=TIMEOUT) != 0:
            fail("the program ended with %d" % process.returncode)
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        return 1
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        # Orca writes its log out as it ends.
        orca.send_signal(signal.SIGTERM)
        try:
            orca.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()
    with open(log) as f:
        said = f.read()
    # Orca takes the speed box as its locus of focus, from the program's focus event or from the click that it
    # looks up in the program's frame itself, whichever it handles first. What it then says depends on how far
    # behind the keys its events are: the entry's name, its text, or nothing when the End key has been handled
    # first and the caret sits after the last character. So the locus is checked, not the words.
    checks = ((r"SPEECH OUTPUT: ' Vexlora frame\.'", "the window by its title"),
              (r"locusOfFocus.*\[entry \| Speed divisor\]", "the speed box, where the focus went, as its locus"),
              (r"CONSUME ATSPI_KEY_PRESSED_EVENT: '\+'", "Orca taking its own key"))
    for pattern, what in checks:
        if not re.search(pattern, said):
            print("FAIL: Orca's log lacks %s (%s); it has:" % (pattern, what), flush=True)
            for line in said.splitlines():
                if "SPEECH OUTPUT" in line or "CONSUME ATSPI" in line or "locusOfFocus from" in line:
                    print("  " + line, flush=True)
            return 1
    print("ok: Orca named the window, followed the focus and took its own key", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
