// The least program that does varnel's work, the yardstick of its
// whole-process cost: read the real-time clock, read the zone file varnel
// would read, write the stamp and "Hello World" to descriptor 2 in one call.
// It checks nothing and interprets nothing (the stamp is in UTC), so it costs
// what any program doing this must: the C library's start, five system
// calls and a little arithmetic. Built like varnel, against the same C
// library, with the same hardening.
//
// Built with VARNEL_FLOOR_LOCALTIME, it is what a C programmer would write
// instead: the C library's own localtime_r, which finds and reads the zone
// file itself and stamps local time, checking nothing beyond what the C
// library checks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

#ifndef VARNEL_FLOOR_LOCALTIME
char zone_file[1 << 16];
#endif

// `value` as `width` decimal digits at `out`; returns the end.
char* put_digits(char* out, std::int64_t value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
  return out + width;
}

// Writes "YYYY/MM/DD HH:MM:SS Hello World\n" to descriptor 2 in one call;
// the exit status.
int write_line(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute,
               std::int64_t second) {
  char line[40];
  char* out = put_digits(line, year, 4);
  *out++ = '/';
  out = put_digits(out, month, 2);
  *out++ = '/';
  out = put_digits(out, day, 2);
  *out++ = ' ';
  out = put_digits(out, hour, 2);
  *out++ = ':';
  out = put_digits(out, minute, 2);
  *out++ = ':';
  out = put_digits(out, second, 2);
  constexpr char message[] = " Hello World\n";
  std::memcpy(out, message, sizeof message - 1);
  out += sizeof message - 1;
  return write(2, line, static_cast<std::size_t>(out - line)) < 0 ? 1 : 0;
}

}  // namespace

#ifdef VARNEL_FLOOR_LOCALTIME
int main() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return write_line(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}
#else
int main() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* zone = std::getenv("TZ") != nullptr ? "/usr/share/zoneinfo/America/New_York" : "/etc/localtime";
  const int fd = open(zone, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat status {};
    const bool read = fstat(fd, &status) == 0 && ::read(fd, zone_file, sizeof zone_file) >= 0;
    close(fd);
    if (!read) zone_file[0] = 0;
  }

  // Days since 1970 to a date, counting years from 1 March so that the leap
  // day ends a year; valid for instants after 1970.
  const std::int64_t days = now.tv_sec / 86400;
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = shifted / 146097;
  const std::int64_t day_of_era = shifted - era * 146097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  const std::int64_t second_of_day = now.tv_sec % 86400;
  return write_line(year, month, day, second_of_day / 3600, second_of_day / 60 % 60, second_of_day % 60);
}
#endif
