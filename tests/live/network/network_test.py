"""`orsolva live` reads casters that misbehave: no epoch that arrived is lost, and none is judged twice.

usage: network_test.py PROGRAM NetworkTest|NavigationTest|LongNetworkTest...
"""
import functools
import gzip
import operator
import pathlib
import random
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import rtcm_stream  # noqa: E402
from caster import Caster, Connection, Mount, make_certificate  # noqa: E402
from service import Service, simulate  # noqa: E402

PROGRAM = sys.argv.pop(1)
SECONDS = 60
EPHEMERIDES = {1019, 1020, 1041, 1042, 1044, 1045, 1046}
PASSWORD = "quiet-Secret-417"
POSITION = "3582105.29,532589.73,5232754.81"  # 55 degrees 29 minutes north, 8 degrees 27 minutes east


def size_of(epochs):
    return sum(len(frame) for epoch in epochs for frame in epoch)


class Disconnects:
    """Connections that end soon, at any byte, and a last one that does not.

    Each begins with epochs that were sent before, as casters with a cache do. A reset throws away what the kernel had
    received and nobody read; several in a row may cost all that was sent, so that all of it is sent again.
    """
    COUNT = 8
    NEW = 4
    REPEATED = COUNT * NEW

    def __init__(self, seed):
        self.dice = random.Random(seed)
        self.mount = None

    def __call__(self, number):
        if number >= self.COUNT:
            return Connection(repeat=self.REPEATED)
        at, epochs, choice = self.mount.at, self.mount.epochs, self.dice.choice
        end = size_of(epochs[max(0, at - self.REPEATED):at]) + self.dice.randrange(size_of(epochs[at:at + self.NEW]))
        return Connection(version=choice([1, 2]), piece=choice([0, 0, 1, 100]), garbage=choice([0, 0, 40]),
                          end=choice(["close", "reset"]), repeat=self.REPEATED, end_after=end)


class NetworkBase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        recording = simulate(PROGRAM, cls.folder.name, SECONDS)
        cls.epochs = list(rtcm_stream.epochs(recording.read_bytes()))
        assert len(cls.epochs) == SECONDS

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def mount(self, name, plan=None, **settings):
        return Mount(name, self.epochs, plan=plan, **settings)

    def run_service(self, caster, scheme="ntrip", user="", options=(), mounts=None):
        stations = {name: f"{scheme}://{user}127.0.0.1:{caster.port}/{name}" for name in mounts or caster.mounts}
        return Service(PROGRAM, stations, *options)

    def whole(self, service, name, seconds=60):
        """The state of a station once the whole recording has been judged."""
        def judged():
            station = service.stations()[name]
            return station if station["epochs"] >= SECONDS else None
        return service.until(judged, seconds)

    def assert_judged_once(self, station, dropped=0):
        self.assertEqual((station["epochs"], station["epochs_lost"]), (SECONDS, 0), station["name"])
        self.assertEqual(station["epochs_dropped"], dropped, station["name"])

    def judge_over_disconnects(self, least):
        mounts = []
        for seed in range(-(-least // Disconnects.COUNT)):
            plan = Disconnects(seed)
            plan.mount = self.mount(f"M{seed:03}", plan)
            mounts.append(plan.mount)
        # Each as it was when it first had all: the last connection is silent from then on, and a silent one is given
        # up after a minute, which others may need on a busy machine.
        whole = {}

        def all_whole():
            for name, station in service.stations().items():
                if station["epochs"] >= SECONDS:
                    whole.setdefault(name, station)
            return len(whole) == len(mounts)
        with Caster(mounts) as caster, self.run_service(caster) as service:
            service.until(all_whole, 300)
        for name, station in whole.items():
            self.assertEqual((station["epochs"], station["epochs_lost"]), (SECONDS, 0), name)
            self.assertEqual(station["connections"], Disconnects.COUNT + 1, name)
            self.assertGreater(station["epochs_dropped"], 0)
        self.assertGreaterEqual(sum(mount.connections - 1 for mount in mounts), least)


class NetworkTest(NetworkBase):
    def test_both_versions_whole_epochs_and_single_bytes(self):
        plans = {f"V{version}P{piece}": Connection(version=version, piece=piece) for version in (1, 2) for piece in (0, 1, 7)}
        with Caster([self.mount(name, lambda _, plan=plan: plan) for name, plan in plans.items()]) as caster:
            with self.run_service(caster) as service:
                for name in plans:
                    station = self.whole(service, name)
                    self.assert_judged_once(station)
                    self.assertEqual((station["crc_errors"], station["bytes"]), (0, size_of(self.epochs)), name)

    def test_garbage_between_frames_costs_no_epoch(self):
        with Caster([self.mount("NOISY", lambda _: Connection(garbage=200))]) as caster, self.run_service(caster) as service:
            station = self.whole(service, "NOISY")
            self.assert_judged_once(station)
            self.assertEqual(station["bytes"] - station["skipped_bytes"], size_of(self.epochs))

    def test_tls_is_verified(self):
        certificate = make_certificate(self.folder.name)
        with Caster([self.mount("SAFE")], certificate=certificate) as caster:
            with self.run_service(caster, "ntrips", options=["--certificates", certificate[0]]) as service:
                self.assert_judged_once(self.whole(service, "SAFE"))
        with Caster([self.mount("SAFE")], certificate=certificate) as caster, self.run_service(caster, "ntrips") as service:
            station = service.until(lambda: service.stations()["SAFE"]["problem"] and service.stations()["SAFE"], 20)
            self.assertEqual((station["connected"], station["epochs"]), (False, 0))
            self.assertIn("certificate", station["problem"].lower())

    def test_a_wrong_password_is_said_and_never_shown(self):
        mounts = [self.mount("CLOSED", user="me:right"), self.mount("OPEN", user="me:" + PASSWORD)]
        with Caster(mounts) as caster, self.run_service(caster, user=f"me:{PASSWORD}@") as service:
            self.assert_judged_once(self.whole(service, "OPEN"))
            station = service.until(lambda: service.stations()["CLOSED"]["problem"] and service.stations()["CLOSED"], 20)
            self.assertEqual((station["connected"], station["epochs"]), (False, 0))
            self.assertIn("401", station["problem"])
            shown = [service.get(path) for path in ("state.json", "state.json?station=OPEN", "metrics", "events.json?after=0&wait=0", "")]
            for text in [*shown, service.said(), service.events_file.read_text(encoding="utf-8")]:
                self.assertNotIn(PASSWORD, text)
            self.assertEqual(mounts[0].at, 0)

    def test_an_unknown_mount_is_said(self):
        with Caster([self.mount("KNOWN")]) as caster, self.run_service(caster, mounts=["OTHER", "KNOWN"]) as service:
            self.assert_judged_once(self.whole(service, "KNOWN"))
            station = service.until(lambda: service.stations()["OTHER"]["problem"] and service.stations()["OTHER"], 20)
            self.assertEqual((station["connected"], station["epochs"]), (False, 0))

    def test_epochs_that_are_cut_off_are_the_only_ones_lost(self):
        # Each connection ends in the first MSM of its 13th epoch, which never comes whole.
        cut = []

        def plan(number):
            first = mount.at
            last = first + 12
            if last >= SECONDS:
                return Connection()
            cut.append(last)
            others = [frame for frame in self.epochs[last] if not rtcm_stream.is_msm(frame)]
            return Connection(end_after=size_of(self.epochs[first:last]) + sum(map(len, others)) + 20)
        mount = self.mount("CUT", plan, nmea=True)
        with Caster([mount]) as caster, self.run_service(caster) as service:
            station = service.until(lambda: mount.done() and (s := service.stations()["CUT"])["epochs"] >= mount.whole and s, 60)
            self.assertEqual(len(cut), mount.cut)
            self.assertEqual(mount.cut, 4)
            lost = [epoch for epoch in cut if epoch < SECONDS - 1]
            self.assertEqual((station["epochs"], station["epochs_lost"]), (mount.whole, len(lost)))
            # Who connects again says where it is, as casters of virtual stations need it.
            self.assertTrue(mount.requests[-1]["ntrip-gga"].startswith("$GPGGA,"), mount.requests[-1])

    def assert_sentence(self, text):
        """A GGA of the position that the service was given, with its checksum."""
        self.assertRegex(text, r"^\$GPGGA,[0-9]{6}\.00,5529\.[0-9]{4},N,00827\.[0-9]{4},E,1,[^*]*\*[0-9A-F]{2}$")
        self.assertEqual(int(text[-2:], 16), functools.reduce(operator.xor, text[1:-3].encode()))

    def test_gga_goes_in_lines_to_those_who_ask_for_it(self):
        # Both versions, one with TLS. The table asks for a position, and nothing comes before one has been sent.
        certificate = make_certificate(self.folder.name)

        def mounts(scheme):
            return [self.mount(f"{scheme}{version}", lambda _, version=version: Connection(version=version), nmea=True, silent=True, speed=5)
                    for version in (1, 2)]
        with Caster(mounts("ntrip")) as plain, Caster(mounts("ntrips"), certificate=certificate) as safe:
            asked = {**plain.mounts, **safe.mounts}
            stations = {name: f"{name[:-1]}://127.0.0.1:{(safe if name in safe.mounts else plain).port}/{name}" for name in asked}
            with Service(PROGRAM, stations, "--position", POSITION, "--certificates", certificate[0]) as service:
                for name, mount in asked.items():
                    self.assert_judged_once(self.whole(service, name))
                    self.assert_sentence(mount.requests[0]["ntrip-gga"])
                    # Twelve seconds of stream: one at once and one after ten seconds, in lines of their own.
                    self.assertEqual([line[-2:] for line in mount.gga], ["\r\n"] * 2, mount.gga)
                    for line in mount.gga:
                        self.assert_sentence(line[:-2])

    def test_who_wants_no_position_gets_none(self):
        mount = self.mount("FREE", speed=30)
        with Caster([mount]) as caster, self.run_service(caster, options=["--position", POSITION]) as service:
            self.assert_judged_once(self.whole(service, "FREE"))
        self.assertNotIn("ntrip-gga", mount.requests[0])
        self.assertEqual(mount.gga, [])

    def test_the_end_of_a_stream_is_seen_while_lines_are_sent(self):
        # The second connection sends all again: what was judged is not judged twice, and the first one ended.
        mount = self.mount("ENDS", lambda number: Connection(end_after=size_of(self.epochs[:20]) if number == 0 else None),
                           nmea=True)
        with Caster([mount]) as caster, self.run_service(caster, options=["--position", POSITION]) as service:
            station = self.whole(service, "ENDS", 15)
            self.assert_judged_once(station)
            self.assertEqual(station["connections"], 2)

    def test_no_epoch_is_judged_twice_or_lost_over_disconnects(self):
        self.judge_over_disconnects(40)


class NavigationTest(NetworkBase):
    """The second source of ephemerides."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.bare = [[frame for frame in epoch if rtcm_stream.message_number(frame) not in EPHEMERIDES] for epoch in cls.epochs]
        cls.navigation = next(pathlib.Path(cls.folder.name).glob("*_MN.rnx"))

    def judged(self, name, epochs, **keys):
        """What the station says of itself once all epochs are judged and their minute has ended with what was expected."""
        with Caster([Mount(name, epochs)]) as caster:
            with Service(PROGRAM, {name: {"source": f"ntrip://127.0.0.1:{caster.port}/{name}", **keys}}) as service:
                self.assert_judged_once(self.whole(service, name))

                def lines():
                    found = {line for line in service.get("metrics").splitlines()
                             if line.startswith(("orsolva_observations", "orsolva_satellites"))}
                    ended = any(line.startswith("orsolva_observations_expected_total") for line in found)
                    return found if ended else None
                return service.until(lines, 60)

    def test_a_navigation_file_serves_as_well_as_the_stream(self):
        compressed = self.navigation.with_suffix(".rnx.gz")
        compressed.write_bytes(gzip.compress(self.navigation.read_bytes()))
        own = self.judged("M", self.epochs)
        for file in (self.navigation, compressed):
            self.assertEqual(self.judged("M", self.bare, nav=file), own)

    def test_a_file_without_ephemerides_ends_its_station_and_says_why(self):
        observations = next(pathlib.Path(self.folder.name).glob("*_MO.rnx"))
        with Caster([self.mount("M")]) as caster:
            source = f"ntrip://127.0.0.1:{caster.port}/M"
            files = {"BAD": str(observations), "NONE": "/nowhere/brdc.rnx"}
            stations = {name: {"source": source, "nav": file} for name, file in files.items()}
            with Service(PROGRAM, {**stations, "M": source}) as service:
                self.assert_judged_once(self.whole(service, "M"))
                states = service.stations()
                for name, file in files.items():
                    self.assertIn(file, states[name]["problem"])
                self.assertIn("RINEX navigation", states["BAD"]["problem"])


class LongNetworkTest(NetworkBase):
    def test_no_epoch_is_judged_twice_or_lost_over_a_thousand_disconnects(self):
        self.judge_over_disconnects(1000)

    def test_a_missing_position_is_said(self):
        mount = self.mount("ASKS", nmea=True, silent=True)
        with Caster([mount]) as caster, self.run_service(caster) as service:
            problem = service.until(lambda: service.stations()["ASKS"]["problem"], 40)
            self.assertIn("position (GGA)", problem)
            self.assertEqual(service.stations()["ASKS"]["epochs"], 0)

    def test_a_caster_of_ephemerides_that_refuses_is_noted(self):
        with Caster([self.mount("M", speed=0.99)]) as caster:
            keys = {"source": f"ntrip://127.0.0.1:{caster.port}/M", "nav": f"ntrip://me:{PASSWORD}@127.0.0.1:{caster.port}/NONE"}
            with Service(PROGRAM, {"M": keys}) as service:
                note = service.until(lambda: next((e for e in service.events() if e["kind"] == "no_ephemerides"), None), 80)
                self.assertIn("/NONE: the caster does not know the mount point", note["seen"])
                self.assertNotIn(PASSWORD, note["seen"])

    def test_a_stream_that_stalls_raises_an_alarm_and_is_opened_again(self):
        ten = size_of(self.epochs[:10])
        mount = self.mount("STALLED", lambda number: Connection(end_after=ten, end="stall") if number == 0 else Connection())
        with Caster([mount]) as caster, self.run_service(caster) as service:
            station = self.whole(service, "STALLED", 120)
            self.assert_judged_once(station)
            self.assertEqual(station["connections"], 2)
            states = [event["state"] for event in service.events() if event["kind"] == "data_gap"]
            self.assertEqual(states, ["raised", "cleared"])


if __name__ == "__main__":
    unittest.main()
