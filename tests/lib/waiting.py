"""Waiting for states and running tools, for every end-to-end suite: a
state is polled until it comes, within a time that only bounds how long a
broken program takes to fail."""

import subprocess
import tempfile
import time


class E2EError(AssertionError):
    """A step of the harness did not happen within its time."""


# How long to wait for a state that is bound to come. CI shares a busy
# machine, where Wine's timers and our screenshots can run several times
# slower than alone: the timeout only bounds how long a broken game takes to
# fail, so it is generous. (A check that something does not happen keeps its
# own, shorter time.)
STATE_WAIT = 60


def wait_until(probe, timeout, what, interval=0.1):
    """Polls probe() until it returns something truthy; returns that value.
    Raises E2EError naming `what` and the last value seen on timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() >= deadline:
            raise E2EError("timed out after %.1f s waiting for %s (last seen: %r)"
                           % (timeout, what, last))
        time.sleep(interval)


def run(cmd, env=None, timeout=60, check=True, cwd=None):
    """Runs cmd to its end. Output goes through files, not pipes: the first
    Wine program in a prefix leaves Wine's services running, and they would
    hold a pipe open long after the command itself has finished."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(cmd, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=err)
        try:
            code = proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise E2EError("%s did not finish within %s s" % (" ".join(map(str, cmd)), timeout))
        out.seek(0)
        err.seek(0)
        result = subprocess.CompletedProcess(cmd, code, out.read(), err.read())
    if check and result.returncode != 0:
        raise E2EError("%s failed with %d: %s" % (" ".join(map(str, cmd)), result.returncode,
                                                   result.stderr.decode(errors="replace")))
    return result
