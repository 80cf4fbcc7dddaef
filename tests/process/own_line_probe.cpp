// Another program that links the process-wide logger, as varnel does, and
// writes its own line through it.
#include "processlog/process_log.h"

int main() { return varnel::processlog::print_line("Another program's line", 2).ok() ? 0 : 1; }
