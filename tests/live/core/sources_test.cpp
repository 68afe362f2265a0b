#include <gtest/gtest.h>

#include "host/live/alarm_command.h"
#include "host/live/alarms/message_watch.h"
#include "host/live/live_board.h"
#include "host/live/live_service.h"
#include "host/live/sources/back_off.h"
#include "host/live/sources/byte_budget.h"
#include "host/live/sources/gga_line.h"
#include "host/live/sources/source_spec.h"
#include "host/live/sources/source_table.h"
#include "host/live/windows/minute_store.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace orsolva_host::live;

TEST(SourceSpec, ReadsACasterWithSecretsAndShowsNone) {
  SourceSpec spec;
  ASSERT_EQ(ParseSource("ntrips://me%40home:p%3Aw@caster.example:443/HILL?x=1", spec), "");
  EXPECT_EQ(spec.kind, SourceKind::kNtrip);
  EXPECT_TRUE(spec.tls);
  EXPECT_EQ(spec.user, "me@home");
  EXPECT_EQ(spec.password, "p:w");
  EXPECT_EQ(spec.port, 443);
  EXPECT_EQ(spec.Shown(), "ntrips://caster.example:443/HILL");
  EXPECT_EQ(spec.StationName(), "HILL");
}

TEST(SourceSpec, HasDefaultsAndReadsEveryKind) {
  SourceSpec spec;
  ASSERT_EQ(ParseSource("ntrip://[::1]/M", spec), "");
  EXPECT_EQ(spec.host, "::1");
  EXPECT_EQ(spec.port, 2101);
  EXPECT_EQ(spec.Shown(), "ntrip://[::1]:2101/M");
  ASSERT_EQ(ParseSource("tcp://h:5", spec), "");
  EXPECT_EQ(spec.port, 5);
  ASSERT_EQ(ParseSource("serial:/dev/ttyUSB0:9600", spec), "");
  EXPECT_EQ(spec.path, "/dev/ttyUSB0");
  EXPECT_EQ(spec.baud, 9600U);
  ASSERT_EQ(ParseSource("-", spec), "");
  EXPECT_EQ(spec.kind, SourceKind::kStandardInput);
  ASSERT_EQ(ParseSource("a/day.rtcm3", spec), "");
  EXPECT_EQ(spec.StationName(), "day");
  ASSERT_EQ(ParseSource(".rtcm3", spec), "");
  EXPECT_EQ(spec.StationName(), ".rtcm3");
}

TEST(SourceSpec, RefusesWhatIsNoSourceWithoutRepeatingIt) {
  SourceSpec spec;
  for (const char* text : {"ntrip://user:secret@host", "tcp://host", "tcp://user:secret@:99999", "udp://x:1",
                           "serial:/dev/x:fast", "serial:/dev/:9600", "ntrip://h:0/M", "data/"}) {
    const std::string wrong = ParseSource(text, spec);
    EXPECT_NE(wrong, "") << text;
    EXPECT_EQ(wrong.find("secret"), std::string::npos) << wrong;
  }
}

/// The user that a second source gets from the first.
std::string SharedUser(const char* first, const char* second) {
  SourceSpec from, to;
  EXPECT_EQ(ParseSource(first, from), "");
  EXPECT_EQ(ParseSource(second, to), "");
  if (from.user.empty()) from.user = "settings";
  ShareLogin(from, to);
  EXPECT_EQ(to.password.empty(), to.user.empty() || to.user == "settings");
  return to.user;
}

TEST(SourceSpec, LoginsGoToTheSameCasterOnly) {
  EXPECT_EQ(SharedUser("ntrip://me:p@h/M", "ntrip://h/EPH"), "me");
  EXPECT_EQ(SharedUser("ntrips://me:p@h:443/M", "ntrips://h:443/EPH"), "me");
  EXPECT_EQ(SharedUser("ntrip://me:p@h/M", "ntrip://other/EPH"), "");
  EXPECT_EQ(SharedUser("ntrip://me:p@h/M", "ntrip://h:2102/EPH"), "");
  EXPECT_EQ(SharedUser("ntrips://me:p@h:443/M", "ntrip://h:443/EPH"), "") << "in the clear";
  EXPECT_EQ(SharedUser("ntrip://me:p@h/M", "ntrip://you:q@h/EPH"), "you");
  EXPECT_EQ(SharedUser("ntrip://me:p@h/M", "tcp://h:5"), "");
  EXPECT_EQ(SharedUser("tcp://h:5", "ntrip://other/EPH"), "settings") << "can be meant for this one only";
}

/// What a caster is sent, "user:password".
std::string Chosen(const Login& own, const char* address, const Login& common) {
  SourceSpec spec;
  EXPECT_EQ(ParseSource(address, spec), "");
  ChooseLogin(own, common, spec);
  return spec.user + ":" + spec.password;
}

TEST(SourceSpec, TheStationsLoginComesBeforeTheAddressAndThatBeforeTheCommonOne) {
  const Login common = {"common", "c"};
  EXPECT_EQ(Chosen({"own", "o"}, "ntrip://me:p@h/M", common), "own:o");
  EXPECT_EQ(Chosen({}, "ntrip://me:p@h/M", common), "me:p");
  EXPECT_EQ(Chosen({}, "ntrip://h/M", common), "common:c");
  EXPECT_EQ(Chosen({}, "ntrip://me:p@h/M", {}), "me:p");
}

TEST(SourceSpec, APasswordGoesWithItsUserOnly) {
  const Login common = {"common", "c"};
  EXPECT_EQ(Chosen({"own", ""}, "ntrip://me:p@h/M", common), "own:");
  EXPECT_EQ(Chosen({}, "ntrip://me@h/M", common), "me:");
  EXPECT_EQ(Chosen({}, "ntrip://common@h/M", common), "common:c");
  EXPECT_EQ(Chosen({}, "ntrip://me@h/M", {"", "c"}), "me:c")
      << "a password without a user can be meant only so";
  EXPECT_EQ(Chosen({"", "o"}, "ntrip://me:p@h/M", common), "me:o");
}

TEST(GgaLine, HasDegreesMinutesAndChecksum) {
  // The checksum is the exclusive or of the characters between $ and *, here summed by hand from the line.
  const std::string line = GgaLine({-33.5, 151.25, 12.34}, 3661);
  EXPECT_EQ(line.substr(0, line.find('*')),
            "$GPGGA,010101.00,3330.0000,S,15115.0000,E,1,12,1.0,12.3,M,0.0,M,,");
  unsigned sum = 0;
  for (std::size_t i = 1; line[i] != '*'; ++i) sum ^= static_cast<unsigned char>(line[i]);
  EXPECT_EQ(std::stoul(line.substr(line.find('*') + 1), nullptr, 16), sum);
}

TEST(GgaLine, DoesNotRoundToSixtyMinutes) {
  EXPECT_NE(GgaLine({49.99999999, 0, 0}, 0).find("5000.0000,N"), std::string::npos);
}

std::optional<bool> WantsPosition(const std::string& table, std::size_t piece) {
  SourceTableSearch search("HILL");
  for (std::size_t at = 0; at < table.size() && search.Take(table.substr(at, piece)); at += piece) continue;
  return search.WantsPosition();
}

TEST(SourceTable, SaysWhoHasToSendAPositionHoweverItIsCut) {
  const std::string head = "CAS;c.example;2101;C;O;0;DEU;50;8;0.0.0.0;0;none\r\n";
  const std::string start = "RTCM 3.3;1006(5),\"a;b\";2;GPS+GLO;NET;DEU;50.10;8.70;";
  const std::string end = ";0;gen;none;B;N;9600;\r\n";
  const std::string table = head + "STR;DALE;Dale;" + start + "0" + end + "STR;HILL;Hill;" + start + "1" +
                            end + "STR;HILL;Second;" + start + "0" + end + "ENDSOURCETABLE\r\n";
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, table.size()}) {
    EXPECT_EQ(WantsPosition(table, piece), true);
    EXPECT_EQ(WantsPosition(head + "STR;HILL;Hill;" + start + "0" + end, piece), false);
    EXPECT_EQ(WantsPosition(head + "STR;HILL;Hill;" + start + end, piece), std::nullopt);
    EXPECT_EQ(WantsPosition("ENDSOURCETABLE\r\nSTR;HILL;Hill;" + start + "1" + end, piece), std::nullopt);
    EXPECT_EQ(WantsPosition("STR;hill;Hill;" + start + "1" + end, piece), std::nullopt);
  }
}

TEST(SourceTable, OneWithoutAnEndIsGivenUp) {
  SourceTableSearch search("HILL");
  std::size_t pieces = 0;
  while (search.Take(std::string(1 << 20, 'x'))) ASSERT_LT(++pieces, 100U);
  EXPECT_FALSE(search.Take("\nSTR;HILL;;;;;;;;;;1;;\n"));
  EXPECT_EQ(search.WantsPosition(), std::nullopt);
}

TEST(ByteBudget, LetsAStationAtFiftyHertzPassAndABurstAfterAPause) {
  ByteBudget budget;
  auto now = ByteBudget::Clock::now();
  for (int i = 0; i < 3000; ++i, now += std::chrono::milliseconds(20)) {
    ASSERT_EQ(budget.Wait(now).count(), 0) << i;
    budget.Spend(1800, now);
  }
  budget.Spend(4'000'000, now);
  EXPECT_EQ(budget.Wait(now).count(), 0);
}

TEST(ByteBudget, HoldsAFloodToAQuarterOfAMegabytePerSecondHoweverMuchComesAtOnce) {
  for (const std::size_t piece : {std::size_t{1} << 14, std::size_t{1} << 20}) {
    ByteBudget budget;
    const auto start = ByteBudget::Clock::now();
    double sent = 0;
    for (auto now = start; now < start + std::chrono::seconds(100); now += std::chrono::microseconds(10)) {
      const auto wait = budget.Wait(now);
      now += wait;
      if (wait.count() > 0) continue;
      budget.Spend(piece, now);
      sent += static_cast<double>(piece);
    }
    EXPECT_LT(sent, 5 * 1048576 + 100 * 262144 * 1.05);
    EXPECT_GT(sent, 4 * 1048576 + 100 * 262144 * 0.9);
  }
}

TEST(BackOff, DoublesToAMinuteWithJitterAndBeginsAgainAfterData) {
  BackOff back_off(1);
  for (const double longest_s : {1, 2, 4, 8, 16, 32, 60, 60}) {
    const auto wait = back_off.Next(false);
    EXPECT_LE(wait.count(), longest_s * 1000);
    EXPECT_GE(wait.count(), longest_s * 500 - 1);
  }
  back_off.Succeeded();
  EXPECT_LE(back_off.Next(false).count(), 1000);
  EXPECT_GE(back_off.Next(true).count(), 29'999);
}

TEST(MessageWatch, ATypeThatStaysAwayIsMissedAfterThreeOfItsLongestIntervals) {
  MessageWatch watch;
  for (int s = 0; s <= 300; ++s) {
    watch.Take(1077, s * kSecond_ns);
    if (s % 60 == 0) {
      for (int i = 0; i < 12; ++i) watch.Take(1019, s * kSecond_ns);  // a burst
    }
  }
  EXPECT_TRUE(watch.Announced(330 * kSecond_ns).empty());
  const auto missing = watch.Announced(331 * kSecond_ns);
  ASSERT_EQ(missing.size(), 1U);
  EXPECT_EQ(missing[0].subject, "1077");
  EXPECT_EQ(watch.Announced(481 * kSecond_ns).size(), 2U);
}

TEST(MessageWatch, OneOfTheRequiredTypesIsEnough) {
  MessageWatch watch;
  for (int s = 0; s < 200; ++s) watch.Take(1074, s * kSecond_ns);
  EXPECT_TRUE(watch.Required({"1074|1077"}, 200 * kSecond_ns).empty());
  EXPECT_EQ(watch.Required({"1084|1087"}, 200 * kSecond_ns).size(), 1U);
}

TEST(LiveBoard, WaitsForAnEventAndIsWokenToStop) {
  LiveBoard board;
  std::thread writer([&board] {
    LiveEvent event;
    event.station = "S";
    event.kind = "connected";
    board.Add(event);
  });
  EXPECT_EQ(board.WaitForEvents(0, 10, std::chrono::seconds(20)).size(), 1U);
  writer.join();
  std::thread stopper([&board] { board.Stop(); });
  EXPECT_TRUE(board.WaitForEvents(1, 10, std::chrono::seconds(20)).empty());
  stopper.join();
}

TEST(LiveBoard, KeepsTheLatestEventsAndTheirIds) {
  LiveBoard board;
  for (std::size_t i = 0; i < LiveBoard::kKeptEvents + 5; ++i) board.Add({});
  EXPECT_EQ(board.EventsAfter(0, 1).at(0).id, 6U);
  EXPECT_EQ(board.LastEventId(), LiveBoard::kKeptEvents + 5);
}

TEST(AlarmCommand, GetsTheEventInItsEnvironmentAndRunsNothingOfIt) {
  const std::string out = testing::TempDir() + "orsolva-alarm-command";
  std::filesystem::remove(out);
  LiveEvent event;
  event.kind = "latency";
  event.state = LiveEvent::State::kRaised;
  event.seen = "$(echo no) `echo no` \"; echo no";
  EXPECT_EQ(RunAlarmCommand("printf '%s|%s' \"$ORSOLVA_ALARM\" \"$ORSOLVA_SEEN\" > " + out, event), 0);
  std::ifstream file(out);
  std::string text;
  std::getline(file, text);
  EXPECT_EQ(text, "latency|" + event.seen);
  EXPECT_EQ(RunAlarmCommand("exit 3", event), 3);
  std::filesystem::remove(out);
}

TEST(AlarmCommand, IsEndedWithItsChildrenWhenItHangs) {
  const std::string out = testing::TempDir() + "orsolva-alarm-hangs";
  EXPECT_EQ(
      RunAlarmCommand("sleep 100 & echo $$ > " + out + "; sleep 100", {}, std::chrono::milliseconds(500)),
      -1);
  std::ifstream file(out);
  pid_t group = 0;
  ASSERT_TRUE(file >> group);
  std::filesystem::remove(out);
  // Killed children remain until their new parent has looked at them.
  for (int look = 0; look < 500 && kill(-group, 0) == 0; ++look) usleep(10'000);
  EXPECT_EQ(kill(-group, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(AlarmCommand, ReadsNothingOfTheStandardInput) {
  EXPECT_EQ(RunAlarmCommand("test \"$(readlink /proc/self/fd/0)\" = /dev/null", {}), 0);
  EXPECT_EQ(RunAlarmCommand("read line", {}), 1);
}

TEST(AlarmCommand, GetsNoVariableThatHasAPassword) {
  setenv("ALARM_TEST_SECRET", "word", 1);
  EXPECT_EQ(RunAlarmCommand("test -n \"$ALARM_TEST_SECRET\"", {}), 0);
  EXPECT_EQ(
      RunAlarmCommand("test -z \"$ALARM_TEST_SECRET\"", {}, std::chrono::seconds(60), {"ALARM_TEST_SECRET"}),
      0);
  unsetenv("ALARM_TEST_SECRET");
}

}  // namespace
