#!/usr/bin/env python3
"""Runs a program on a terminal of its own, as from a terminal emulator's shell, and closes that terminal
as the emulator's window closing does:
    on_a_terminal.py PROGRAM [nohup]
The terminal is closed when this script's standard input ends; the script then waits (at most 10 s) for the
program and prints how it ended: "exit N", or "signal N" when a signal ended it, or "running" when it did not
end (it is then killed). With nohup the program is started with SIGHUP ignored, as nohup starts it: it must
outlive its terminal; one second after the close it is sent SIGTERM, and the line reads "outlived, exit N"
(or "ended" when it did not outlive the terminal)."""
import os
import pty
import select
import signal
import sys
import time

nohup = len(sys.argv) > 2 and sys.argv[2] == 'nohup'
pid, master = pty.fork()
if pid == 0:
    # As a terminal's shell starts it (a hang-up ends it by default), whatever this test was started with;
    # as nohup starts it, ignoring hang-ups.
    signal.signal(signal.SIGHUP, signal.SIG_IGN if nohup else signal.SIG_DFL)
    os.execv(sys.argv[1], [sys.argv[1]])
# The terminal's output is read and dropped, as an emulator shows it, until it is to close.
os.set_blocking(master, False)
stdin = sys.stdin.fileno()
while True:
    ready, _, _ = select.select([stdin, master], [], [], 1.0)
    if master in ready:
        try:
            os.read(master, 4096)
        except OSError:
            pass
    if stdin in ready and not os.read(stdin, 64):
        break
# The last close of the terminal's master side hangs it up: the kernel sends SIGHUP to the program.
os.close(master)


def ended(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return f"signal {os.WTERMSIG(status)}" if os.WIFSIGNALED(status) else f"exit {os.WEXITSTATUS(status)}"
        time.sleep(0.01)
    return None


if nohup:
    # Nothing to wait for but the absence of an end: a program that closes on SIGHUP is gone well within a second.
    if ended(1.0) is not None:
        print("ended")
        sys.exit(0)
    os.kill(pid, signal.SIGTERM)
    how = ended(10)
    print(f"outlived, {how}" if how else "running")
else:
    how = ended(10)
    print(how if how else "running")
if ended(0) is None and how is None:
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
