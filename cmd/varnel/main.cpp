// varnel: writes one line to standard error, the local date and time and
// "Hello World", and exits 0. Arguments are ignored; a failed write is not
// reported, except that a broken pipe ends the process by SIGPIPE.
#include "processlog/process_log.h"

int main() {
  static_cast<void>(varnel::processlog::print_line("Hello World"));
  return 0;
}
