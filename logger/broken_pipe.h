// Ending the process the way a broken pipe ends it, by SIGPIPE, even when the
// process started with SIGPIPE ignored or blocked.
#pragma once

namespace varnel::log {

// Unblocks SIGPIPE and raises it; if the process survives, sets its default
// action and raises it again; if it still survives, exits with status 2.
[[noreturn]] void end_by_broken_pipe();

}  // namespace varnel::log
