"""`orsolva live` reads the caster of pygnssutils, an independent one, in both versions of NTRIP.

usage: other_caster_test.py PROGRAM GNSSSERVER     (tests/live/install_clients.sh installs the latter)
"""
import os
import pathlib
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import rtcm_stream  # noqa: E402
from service import Service, free_port, simulate  # noqa: E402

SKIPPED = 77
SECONDS = 40
SPEED = 10
USER, PASSWORD = "tester", "other-Secret-59"


class Feeder:
    """Gives the caster a recording once it may, and until then the position of the station."""

    def __init__(self, epochs):
        self.epochs, self.may = epochs, threading.Event()
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._feed, daemon=True).start()

    def _feed(self):
        client, _ = self.listener.accept()
        position = next(f for f in self.epochs[0] if rtcm_stream.message_number(f) == 1006)
        while not self.may.wait(0.2):
            client.sendall(position)
        for epoch in self.epochs:
            client.sendall(b"".join(epoch))
            time.sleep(1 / SPEED)
        time.sleep(60)


def judged(program, gnssserver, epochs, version, password):
    """The station once all is judged, or refused."""
    feeder, port = Feeder(epochs), free_port()
    caster = subprocess.Popen(
        [gnssserver, "--socket", f"127.0.0.1:{feeder.port}", "--hostip", "127.0.0.1", "--outport", str(port),
         "--ntripmode", "1", "--ntripversion", version, "--ntripuser", USER, "--ntrippassword", PASSWORD,
         "--verbosity", "-1"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port)).close()
                break
            except ConnectionRefusedError:
                time.sleep(0.2)
        source = f"ntrip://{USER}:{password}@127.0.0.1:{port}/pygnssutils"
        with Service(program, {"OTHER": source}) as service:
            def state():
                return service.stations().get("OTHER", {"connected": False, "problem": None})
            service.until(lambda: state()["connected"] or state()["problem"], 30)
            feeder.may.set()
            if not state()["problem"]:
                service.until(lambda: state()["epochs"] >= len(epochs), 60)
            return state()
    finally:
        caster.terminate()
        caster.wait(timeout=20)


def main():
    program, gnssserver = sys.argv[1:]
    if not os.path.exists(gnssserver):
        print("skipped: pygnssutils is not installed (tests/live/install_clients.sh)")
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory() as folder:
        epochs = list(rtcm_stream.epochs(simulate(program, folder, SECONDS).read_bytes()))
    assert len(epochs) == SECONDS
    for version in ("1.0", "2.0"):
        station = judged(program, gnssserver, epochs, version, PASSWORD)
        assert (station["epochs"], station["epochs_lost"], station["epochs_dropped"]) == (SECONDS, 0, 0), station
        assert station["crc_errors"] == 0, station
        print(f"NTRIP {version}: {station['epochs']} epochs, {station['frames']} frames")
    station = judged(program, gnssserver, epochs, "2.0", "wrong")
    assert not station["connected"] and "401" in station["problem"] and station["epochs"] == 0, station


if __name__ == "__main__":
    main()
