// The stamp that opens a line: local date, then local time, each followed by
// one space.
//
//   2026/03/03 14:05:09 Hello World
//   ^^^^^^^^^^ date: year/month/day  ^^^^^^^^ time: hour:minute:second
//
// Numbers are zero-padded, the year to four digits and the rest to two; a
// wider year is written in full (12026/01/01) and a year before 1 takes a
// sign before its digits (year 0 is 0000, the year before it -0001).
#pragma once

#include "logger/line_buffer.h"
#include "timezone/civil_time.h"

namespace varnel::log {

struct HeaderFields {
  bool local_date = true;
  bool local_time = true;
};

void append_header(LineBuffer& line, const tz::CivilTime& time, HeaderFields fields);

}  // namespace varnel::log
