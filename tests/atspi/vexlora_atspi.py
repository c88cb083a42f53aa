#!/usr/bin/python3
"""The real program as an AT-SPI client such as a screen reader sees and drives it, through pyatspi.

    vexlora_atspi.py PROGRAM [--wayland]

Runs inside a desktop session the caller owns (display, window manager or compositor, D-Bus session with
at-spi2-core's bus and registry). Starts PROGRAM, then checks, in order: the accessible tree with its roles,
names, states and places; Go through its action (the button becomes Stop, Reset and the speed box are no
longer enabled, and Stop undoes that); Visible through its action; the speed text set through EditableText; a
run with Visible unticked that ends with the frame's name-change event "Goal achieved!"; the message box for a
speed that is no number, as an alert with its message and its OK button; and the end: the program closed,
gone from the registry and nothing of it left in the session's runtime folder.

On Wayland (--wayland) a program does not know where its windows are: places are checked from the window's
own corner, and the program is closed with SIGTERM, as a session ends it.
"""
import os
import re
import signal
import subprocess
import sys

import pyatspi

# The shared part beside this file, imported without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_client import Failure, app_of, fail, wait_for  # noqa: E402

TIMEOUT = 10.0
GoalLayout = "1 2 3 / 4 5 gap"
program = sys.argv[1]
wayland = "--wayland" in sys.argv[2:]


# Every event the checks may wait for, as it arrived: (type, source, detail1, any_data).
events = []


def on_event(event):
    events.append((event.type, event.source, event.detail1, event.any_data))


def event_seen(kind, source, since, value=None):
    for type_, src, detail1, data in events[since:]:
        if type_ == kind and src == source and (value is None or value in (detail1, data)):
            return True
    return False


def has(obj, state):
    return obj.getState().contains(state)


def states(obj):
    return sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())


def text_of(entry):
    return entry.queryText().getText(0, -1)


def extents(obj, coords):
    e = obj.queryComponent().getExtents(coords)
    return (e.x, e.y, e.width, e.height)


def click(obj):
    """The action's result says only that the bridge took the call: what it does shows in the events."""
    action = obj.queryAction()
    if action.nActions != 1 or action.getName(0) != "click":
        fail("%s %r has no single action 'click'" % (obj.getRoleName(), obj.name))
    return action.doAction(0)


def child_with(obj, role, name=None):
    for child in obj:
        if child is not None and child.getRole() == role and (name is None or child.name == name):
            return child
    return None


# ---- The checks, each on what the ones before left ---------------------------------------------------------

def check_tree(ui):
    app, frame = ui["app"], ui["frame"]
    if app.name != "vexlora" or app.getRole() != pyatspi.ROLE_APPLICATION:
        fail("the application is %s %r" % (app.getRoleName(), app.name))
    if frame.name != " Vexlora":
        fail("the frame is named %r" % frame.name)
    wait_for(lambda: has(frame, pyatspi.STATE_ACTIVE), "the frame to be active")
    roles = [(c.getRole(), c.name) for c in frame]
    expected = [(pyatspi.ROLE_PUSH_BUTTON, "Reset"), (pyatspi.ROLE_PUSH_BUTTON, "Go"),
                (pyatspi.ROLE_CHECK_BOX, "Visible"), (pyatspi.ROLE_ENTRY, "Speed divisor"),
                (pyatspi.ROLE_IMAGE, "Field")]
    if roles != expected:
        fail("the frame's children are %r" % [(pyatspi.Role(r).value_nick, n) for r, n in roles])
    reset, go, visible, speed, field = list(frame)
    ui.update(reset=reset, go=go, visible=visible, speed=speed, field=field)
    # The focus starts on Reset, as the keyboard's does.
    for obj, wanted in ((reset, {"enabled", "focusable", "focused", "sensitive", "showing", "visible"}),
                        (go, {"enabled", "focusable", "sensitive", "showing", "visible"}),
                        (visible, {"checkable", "checked", "enabled", "focusable", "sensitive", "showing",
                                   "visible"}),
                        (speed, {"editable", "enabled", "focusable", "selectable text", "sensitive", "showing",
                                 "single line", "visible"})):
        if set(states(obj)) != wanted:
            fail("%s %r has the states %s" % (obj.getRoleName(), obj.name, states(obj)))
    if text_of(speed) != "0,5":
        fail("the speed box holds %r" % text_of(speed))
    check_layout(field)
    # The controls where they are drawn: from the client area's corner as the panel places them, and on the
    # screen at that corner's place, which the X server tells (on Wayland a program does not know it).
    for obj, place in ((reset, (10, 12, 75, 25)), (go, (10, 64, 75, 25)), (visible, (10, 110, 75, 25)),
                       (speed, (10, 140, 75, 20)), (field, (195, 100, 121, 81))):
        if extents(obj, pyatspi.WINDOW_COORDS) != place:
            fail("%r lies at %r in its window, not %r" % (obj.name, extents(obj, pyatspi.WINDOW_COORDS), place))
    origin = (0, 0) if wayland else ui["client_origin"]
    x, y, w, h = extents(frame, pyatspi.DESKTOP_COORDS)
    if (x, y, w, h) != (origin[0], origin[1], 444, 325):
        fail("the frame lies at %r on the screen, its client area at %r" % ((x, y, w, h), origin))
    if extents(go, pyatspi.DESKTOP_COORDS) != (origin[0] + 10, origin[1] + 64, 75, 25):
        fail("Go lies at %r on the screen" % (extents(go, pyatspi.DESKTOP_COORDS),))


def check_layout(field):
    """The field's description names the five tiles and the gap in reading order, two rows of three."""
    layout = field.description
    if not re.fullmatch(r"(\d|gap) (\d|gap) (\d|gap) / (\d|gap) (\d|gap) (\d|gap)", layout) or \
            sorted(layout.replace("/", " ").split()) != ["1", "2", "3", "4", "5", "gap"]:
        fail("the field is described as %r" % layout)
    if field.queryImage().imageDescription != layout:
        fail("the image's own description is %r" % field.queryImage().imageDescription)
    return layout


def check_go_and_stop(ui):
    """At the speed the text check left (10^7: a tile moves at most 1 pixel in 20 million steps, several
    seconds), no run reaches the goal before the Stop, unless the tiles were dealt in goal order."""
    frame, reset, go, speed, field = ui["frame"], ui["reset"], ui["go"], ui["speed"], ui["field"]
    for attempt in range(20):
        if field.description != GoalLayout:
            break
        before = len(events)
        click(reset)
        wait_for(lambda: event_seen("object:property-change:accessible-description", field, before),
                 "a new deal's description")
    since = len(events)
    if not click(go):
        fail("Go refused its action")
    wait_for(lambda: event_seen("object:property-change:accessible-name", go, since, "Stop"),
             "Go's name-change event to 'Stop'")
    if go.name != "Stop":
        fail("Go is named %r after its action" % go.name)
    wait_for(lambda: event_seen("object:state-changed:enabled", reset, since, 0), "Reset's enabled state to go")
    wait_for(lambda: not any(has(o, pyatspi.STATE_ENABLED) or has(o, pyatspi.STATE_FOCUSABLE) for o in (reset, speed)),
             "Reset and the speed box to be disabled during the run")
    wait_for(lambda: has(go, pyatspi.STATE_FOCUSED), "Go to have the focus after its click")
    wait_for(lambda: field.description == "the tiles are moving", "the field described as moving")
    since = len(events)
    click(go)
    wait_for(lambda: event_seen("object:property-change:accessible-name", go, since, "Go"),
             "Stop's name-change event back to 'Go'")
    wait_for(lambda: has(reset, pyatspi.STATE_ENABLED) and has(speed, pyatspi.STATE_EDITABLE),
             "Reset and the speed box enabled again")
    wait_for(lambda: field.description != "the tiles are moving", "the field described where it stopped")
    check_layout(field)
    if frame.name != " Vexlora":
        fail("the title became %r" % frame.name)


def check_visible(ui):
    visible = ui["visible"]
    since = len(events)
    click(visible)
    wait_for(lambda: event_seen("object:state-changed:checked", visible, since, 0), "Visible's tick to go")
    if has(visible, pyatspi.STATE_CHECKED):
        fail("Visible is still checked")
    since = len(events)
    click(visible)
    wait_for(lambda: event_seen("object:state-changed:checked", visible, since, 1), "Visible's tick back")


def set_speed(ui, text):
    speed = ui["speed"]
    if not speed.queryEditableText().setTextContents(text):
        fail("the speed box refused the text %r" % text)
    wait_for(lambda: text_of(speed) == text, "the speed box to hold %r (it holds %r)" % (text, text_of(speed)))


def check_speed_text(ui):
    speed = ui["speed"]
    since = len(events)
    set_speed(ui, "1.5")
    # The text is read by a call, the event comes by itself: it may come a little after.
    wait_for(lambda: event_seen("object:text-changed:insert", speed, since), "a text-changed event for the new speed")
    # As a person's typing leaves it: the box has the keyboard, the caret after the text.
    wait_for(lambda: has(speed, pyatspi.STATE_FOCUSED), "the speed box to have the focus")
    wait_for(lambda: speed.queryText().caretOffset == 3, "the caret after '1.5'")
    set_speed(ui, "1e7")


def check_goal(ui):
    frame, go, visible, field = ui["frame"], ui["go"], ui["visible"], ui["field"]
    set_speed(ui, "0,5")
    click(visible)
    wait_for(lambda: not has(visible, pyatspi.STATE_CHECKED), "Visible unticked")
    # Most runs end within a second; some never do, and a person would shake the tiles anew.
    for attempt in range(6):
        since = len(events)
        click(go)
        wait_for(lambda: go.name == "Stop", "the run to start")
        try:
            wait_for(lambda: event_seen("object:property-change:accessible-name", frame, since, "Goal achieved!"),
                     "the frame's name-change event 'Goal achieved!'", seconds=8)
            break
        except Failure:
            if attempt == 5:
                raise
            click(go)
            wait_for(lambda: go.name == "Go", "the run to stop")
    wait_for(lambda: go.name == "Go", "Go back after the goal")
    wait_for(lambda: field.description == GoalLayout, "the field described in goal order")
    click(visible)
    wait_for(lambda: has(visible, pyatspi.STATE_CHECKED), "Visible ticked again")


def check_error_box(ui):
    app, frame, go, reset = ui["app"], ui["frame"], ui["go"], ui["reset"]
    set_speed(ui, "abc")
    since = len(events)
    click(go)
    alert = wait_for(lambda: child_with(app, pyatspi.ROLE_ALERT), "an alert")
    if alert.name != "Error":
        fail("the alert is named %r" % alert.name)
    kids = [(c.getRole(), c.name) for c in alert]
    message = "'abc' is not a valid floating point value"
    if kids != [(pyatspi.ROLE_LABEL, message), (pyatspi.ROLE_PUSH_BUTTON, "OK")]:
        fail("the alert holds %r" % [(pyatspi.Role(r).value_nick, n) for r, n in kids])
    ok = child_with(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")
    wait_for(lambda: has(ok, pyatspi.STATE_FOCUSED), "OK to have the focus")
    if not has(alert, pyatspi.STATE_MODAL):
        fail("the alert is not modal: %s" % states(alert))
    wait_for(lambda: event_seen("window:activate", alert, since), "the alert's window:activate event")
    # Its owner takes nothing while it is up: Reset's click, queued before OK's, is lost (the title stays).
    wait_for(lambda: not has(frame, pyatspi.STATE_ENABLED), "the frame disabled under its message box")
    click(reset)
    click(ok)
    wait_for(lambda: child_with(app, pyatspi.ROLE_ALERT) is None, "the alert to go")
    wait_for(lambda: has(frame, pyatspi.STATE_ENABLED), "the frame enabled again")
    if frame.name != "Goal achieved!" or go.name != "Go":
        fail("after the box: title %r, button %r" % (frame.name, go.name))
    set_speed(ui, "0,5")


def leftovers(pid):
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    names = os.listdir(runtime) if runtime else []
    # The bridge's socket for direct connections: at-spi2-socket-PID (as root) or an at-spi2-XXXXXX folder.
    return [n for n in names if n == "at-spi2-socket-%d" % pid or re.fullmatch(r"at-spi2-\w{6}", n)]


def check_end(ui, process):
    if wayland:
        process.send_signal(signal.SIGTERM)
    else:
        subprocess.run([ui["net_close"], str(ui["window"])], check=True, timeout=TIMEOUT)
    try:
        code = process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("the program did not end after it was closed")
    if code != 0:
        fail("the program ended with %d" % code)
    wait_for(lambda: app_of(process.pid) is None, "the program to leave the registry")
    survivors = subprocess.run(["pgrep", "-s", str(process.pid)], capture_output=True, text=True).stdout.split()
    if survivors:
        fail("processes of the program left running: %s" % survivors)
    left = leftovers(process.pid)
    if left:
        fail("left behind in the runtime folder: %s" % left)


def main():
    net_close = os.environ.get("NET_CLOSE_WINDOW", "")
    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                           "object:property-change:accessible-description",
                                           "object:state-changed", "object:text-changed", "window:activate",
                                           "object:children-changed")
    output = open(os.path.join(os.environ.get("VEXLORA_TEST_TMP", "/tmp"), "program.out"), "w")
    process = subprocess.Popen([program], stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
    ui = {"net_close": net_close}
    try:
        app = wait_for(lambda: app_of(process.pid), "the program to join the registry")
        frame = wait_for(lambda: app.childCount > 0 and child_with(app, pyatspi.ROLE_FRAME), "its frame")
        wait_for(lambda: frame.childCount == 5, "the frame's five children")
        ui.update(app=app, frame=frame)
        if not wayland:
            info = subprocess.run(["xwininfo", "-name", " Vexlora"], capture_output=True, text=True,
                                  timeout=TIMEOUT).stdout
            field = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
            ui["client_origin"] = (field("Absolute upper-left X"), field("Absolute upper-left Y"))
            ui["window"] = int(re.search(r"Window id: (0x[0-9a-f]+)", info).group(1), 16)
        for check in (check_tree, check_speed_text, check_go_and_stop, check_visible, check_goal,
                      check_error_box):
            check(ui)
            print("ok: %s" % check.__name__, flush=True)
        check_end(ui, process)
        print("ok: check_end", flush=True)
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        return 1
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
