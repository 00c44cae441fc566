"""Runs one command and prints its wall time and its own peak resident memory, as JSON.

    /usr/bin/python3 bench/measure_child.py [--stdout FILE] -- COMMAND ARG...

The benchmark starts every measured program through this small process rather than from its
own: Linux counts into a child's peak memory the memory of the process it was forked from, and
the benchmark itself holds large documents while it computes the floor.
"""
import json
import os
import sys
import time


def main(argv):
    out = None
    if argv[0] == "--stdout":
        out, argv = argv[1], argv[2:]
    command = argv[1:] if argv[0] == "--" else argv
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        if out:
            fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
            os.dup2(fd, 1)
        else:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    print(json.dumps({"seconds": wall, "peak_rss": usage.ru_maxrss * 1024,
                      "exit": os.waitstatus_to_exitcode(status)}))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
