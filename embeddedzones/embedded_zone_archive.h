// The zone archive packed into the binary at build time from the build
// host's zone database: plain bytes with offsets, no pointers, so it costs no
// relocation and no start-up work, and it is read in place. Empty when the
// build leaves it out or the build host has no zone database.
#pragma once

#include <cstddef>
#include <span>

namespace varnel::embeddedzones {

[[nodiscard]] std::span<const std::byte> embedded_zone_archive();

}  // namespace varnel::embeddedzones
