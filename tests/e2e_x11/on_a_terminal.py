#!/usr/bin/env python3
"""Runs a program on a terminal of its own, as from a terminal emulator's shell, and closes that terminal
as the emulator's window closing does:
    on_a_terminal.py PROGRAM
The terminal is closed when this script's standard input ends; the script then waits (at most 10 s) for the
program and prints how it ended: "exit N", or "signal N" when a signal ended it, or "running" when it did not
end (it is then killed)."""
import os
import pty
import signal
import sys
import time

pid, master = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1]])
# The terminal's output is read and dropped, as an emulator shows it, until it is to close.
os.set_blocking(master, False)
stdin = sys.stdin.fileno()
import select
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
end = time.monotonic() + 10
while time.monotonic() < end:
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        print(f"signal {os.WTERMSIG(status)}" if os.WIFSIGNALED(status) else f"exit {os.WEXITSTATUS(status)}")
        sys.exit(0)
    time.sleep(0.01)
os.kill(pid, signal.SIGKILL)
os.waitpid(pid, 0)
print("running")
