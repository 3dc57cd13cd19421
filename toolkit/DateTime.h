#pragma once
// A date and time as .NET counts it: ticks of 100 ns since midnight of 1 January of year 1 (the form
// stored settings keep date-times in). Conversions to and from std::chrono's system clock (UTC).
#include <chrono>
#include <cstdint>

namespace Toolkit {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
  /// 100-nanosecond units since 0001-01-01 00:00:00. [Limit: 0 .. MaxTicks]
  int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621355968000000000;  // 1970-01-01 00:00:00
  static constexpr int64_t TicksPerSecond = 10000000;

  using Clock = std::chrono::system_clock;
  using TickDuration = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) : Ticks(ticks), Kind(kind) {}

  /// A system-clock time point as a UTC date-time (sub-tick precision is dropped).
  static DateTime FromTimePoint(Clock::time_point t) {
    auto since = std::chrono::duration_cast<TickDuration>(t.time_since_epoch());
    return DateTime(since.count() + UnixEpochTicks, DateTimeKind::Utc);
  }
  /// The current UTC time from the wall clock (for real-world timers such as gifts, never game logic).
  static DateTime UtcNow() { return FromTimePoint(Clock::now()); }

  Clock::time_point ToTimePoint() const {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(TickDuration(Ticks - UnixEpochTicks)));
  }

  /// Same instant (ticks); the kind is not compared, as .NET does.
  constexpr bool operator==(const DateTime& o) const { return Ticks == o.Ticks; }
  constexpr auto operator<=>(const DateTime& o) const { return Ticks <=> o.Ticks; }
};

}  // namespace Toolkit
