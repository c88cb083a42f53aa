"""What the AT-SPI clients of the tests share: bounded waits that keep the client's events flowing, and finding
the program among the registry's applications."""
import time

import pyatspi
from gi.repository import GLib


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def pump():
    """Hands the client the events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, what, seconds=10.0):
    """Polls condition, pumping the client's events, until it gives something true; fails after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        pump()
        try:
            got = condition()
        except (GLib.GError, RuntimeError):
            got = None  # an object that went away while it was read: asked again
        if got:
            return got
        if time.monotonic() > end:
            fail("waited %.0f s in vain for %s" % (seconds, what))
        time.sleep(0.02)


def app_of(pid):
    """The registry's application of the process pid, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None
