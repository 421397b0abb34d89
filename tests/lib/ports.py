"""A free loopback port from a suite's own range, for the servers its tests
start."""

import socket

_next_port = {}


def free_port(ports):
    """A port of the range nothing listens on, taken in turn: the board binds
    over the connections its predecessor on the port left waiting."""
    start = _next_port.get(ports, 0)
    for i in range(len(ports)):
        port = ports[(start + i) % len(ports)]
        with socket.socket() as s:
            s.settimeout(5)
            if s.connect_ex(("127.0.0.1", port)) == 0:
                continue
        with socket.socket() as s:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
        _next_port[ports] = (start + i + 1) % len(ports)
        return port
    raise RuntimeError("no free port in the range")
