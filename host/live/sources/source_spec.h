// A source as users write it.
#ifndef ORSOLVA_LIVE_SOURCES_SOURCE_SPEC_H
#define ORSOLVA_LIVE_SOURCES_SOURCE_SPEC_H

#include <cstdint>
#include <string>

namespace orsolva_host::live {

enum class SourceKind : std::uint8_t { kNtrip, kTcp, kSerial, kStandardInput, kFile };

/// "ntrip://user:password@host:2101/MOUNT" (ntrips: with TLS), "tcp://host:port",
/// "serial:/dev/ttyUSB0:115200", "-" for standard input, or the path of a file to be replayed.
struct SourceSpec {
  SourceKind kind = SourceKind::kFile;
  bool tls = false;
  std::string host;
  std::uint16_t port = 0;
  std::string mount;           ///< of a caster
  std::string user, password;  ///< empty: none
  std::string path;            ///< of a file or a serial line
  unsigned baud = 0;           ///< of a serial line

  /// The same without user and password.
  std::string Shown() const;
  /// A name for the station where none is given: mount, file name or host.
  std::string StationName() const;
};

/// @return an empty text, or what is wrong with it, without secrets
std::string ParseSource(const std::string& text, SourceSpec& spec);

struct Login {
  std::string user, password;  ///< empty: none
};

/// Chooses user and password of a caster: the station's own come before those in the source's address, and
/// these before the common ones. Both come from one place. Only a password that is missing is completed from
/// the next place, where that names the same user or none; so no caster gets the password of another one's
/// user.
void ChooseLogin(const Login& own, const Login& common, SourceSpec& spec);

/// Gives a second source without a user the user and password of the first: on the same caster, and not
/// without TLS where the first has it. Another caster, which may be another operator's, gets neither; where
/// the first source is no caster they can only be meant for the second.
void ShareLogin(const SourceSpec& first, SourceSpec& second);

/// "%41b" is "Ab".
std::string PercentDecoded(const std::string& text);

}  // namespace orsolva_host::live

#endif  // ORSOLVA_LIVE_SOURCES_SOURCE_SPEC_H
