/*
 * Places the zone archive file in the binary's read-only data at build time and hands it out as a
 * span; a build without VARNEL_EMBED_ZONES gets an empty span.
 */
#include "zonearchive/embedded_zone_archive.h"

#include <cstdint>

#if VARNEL_EMBED_ZONES
// The archive file is included as it stands, with its size beside it.
asm(".section .rodata.varnel_zone_archive,\"a\"\n"
    ".balign 16\n"
    ".globl varnel_zone_archive_bytes\n"
    ".hidden varnel_zone_archive_bytes\n"
    "varnel_zone_archive_bytes:\n"
    ".incbin \"" VARNEL_ZONE_ARCHIVE_PATH
    "\"\n"
    "varnel_zone_archive_end:\n"
    ".balign 8\n"
    ".globl varnel_zone_archive_size\n"
    ".hidden varnel_zone_archive_size\n"
    "varnel_zone_archive_size:\n"
    ".quad varnel_zone_archive_end - varnel_zone_archive_bytes\n"
    ".previous\n");

extern "C" {
extern const std::byte varnel_zone_archive_bytes[];
// The end label stands before the alignment padding, so the size counts the file's bytes only;
// `.quad` matches the 64-bit type.
extern const std::uint64_t varnel_zone_archive_size;
}
#endif

namespace varnel::tz {

std::span<const std::byte> embedded_zone_archive() {
#if VARNEL_EMBED_ZONES
  return {varnel_zone_archive_bytes, static_cast<std::size_t>(varnel_zone_archive_size)};
#else
  return {};
#endif
}

}  // namespace varnel::tz
