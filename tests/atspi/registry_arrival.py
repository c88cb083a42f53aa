#!/usr/bin/python3
"""How long after its launch the program reaches an AT-SPI client: the time until its application, with its
frame and the frame's five children, can be read from the registry. Not a test: it prints the times.

    tests/atspi/on_accessibility_bus.sh xvfb-run -a tests/atspi/registry_arrival.py build/app/vexlora 10
"""
import statistics
import subprocess
import sys
import time

import pyatspi

program, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 10


def arrived(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app.getChildAtIndex(0).childCount == 5
    return False


times = []
for _ in range(runs):
    start = time.monotonic()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not arrived(process.pid):
        if time.monotonic() - start > 10:
            sys.exit("the program did not reach the registry within 10 s")
        time.sleep(0.002)
    times.append((time.monotonic() - start) * 1000)
    process.terminate()
    process.wait()
print("in the registry with its controls, after the launch: median %.0f ms, range %.0f to %.0f ms over %d starts"
      % (statistics.median(times), min(times), max(times), runs))
