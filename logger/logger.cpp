#include "logger/logger.h"

#include <cerrno>
#include <mutex>

#include "logger/broken_pipe.h"
#include "logger/write_all.h"

namespace varnel::log {

WriteResult Logger::print_operands(std::span<const Operand> operands) {
  // tv_sec holds the whole seconds towards negative infinity, tv_nsec the
  // fraction, which the stamp drops.
  const std::int64_t now = time_.clock().tv_sec;
  WriteResult result;
  {
    const std::lock_guard lock(mutex_);
    line_.append(settings_.prefix);  // the buffer is empty: every line clears it when done
    if (settings_.header.local_date || settings_.header.local_time) {
      const std::int32_t offset = time_.zone().utc_offset_at(now);
      append_header(line_, tz::civil_from_seconds(now, offset), settings_.header);
    }
    const std::size_t message_start = line_.size();
    for (const Operand& operand : operands) {
      if (&operand != operands.data()) line_.push_back(' ');
      line_.append(operand.text());
    }
    if (line_.size() == message_start || line_.view().back() != '\n') line_.push_back('\n');
    result.error = line_.failed() ? ENOMEM : write_all(settings_.fd, line_.view());
    line_.clear();
  }
  if (result.error == EPIPE && settings_.on_broken_pipe == OnBrokenPipe::end_process) end_by_broken_pipe();
  return result;
}

}  // namespace varnel::log
