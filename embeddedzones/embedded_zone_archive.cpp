#include "embeddedzones/embedded_zone_archive.h"

#include <cstdint>

#if VARNEL_EMBED_ZONES
// The archive file is included as it stands, in a section of its own: the
// linker then places it after the program's read-only data rather than in
// the middle of it, so a run that never reads the archive touches no more
// pages than one without it.
asm(".section .varnel_zone_archive,\"a\"\n"
    ".balign 16\n"
    ".globl varnel_zone_archive_bytes\n"
    ".hidden varnel_zone_archive_bytes\n"
    "varnel_zone_archive_bytes:\n"
    ".incbin \"" VARNEL_ZONE_ARCHIVE_PATH
    "\"\n"
    ".globl varnel_zone_archive_end\n"
    ".hidden varnel_zone_archive_end\n"
    "varnel_zone_archive_end:\n"
    ".previous\n");

// What the archive holds, declared where `readelf -n` shows it: an ELF note
// (owner "varnel", type 1) whose text is the packer's summary,
// "version=2026f\nnames=599\nzones=447\nbytes=255626\n", and a terminating
// zero. A binary without an archive has no such note.
asm(".section .note.varnel.zone-archive,\"a\",%note\n"
    ".balign 4\n"
    ".long 2f - 1f\n"  // the owner's size, with its zero
    ".long 4f - 3f\n"  // the text's size, with its zero
    ".long 1\n"
    "1: .asciz \"varnel\"\n"
    "2: .balign 4\n"
    "3: .incbin \"" VARNEL_ZONE_ARCHIVE_SUMMARY_PATH
    "\"\n"
    ".byte 0\n"
    "4: .balign 4\n"
    ".previous\n");

extern "C" {
extern const std::byte varnel_zone_archive_bytes[];
extern const std::byte varnel_zone_archive_end[];
}
#endif

namespace varnel::embeddedzones {

std::span<const std::byte> embedded_zone_archive() {
#if VARNEL_EMBED_ZONES
  // The size from the two addresses, not from memory: asking for the archive
  // reads none of it, not even a page at its end.
  const auto size = reinterpret_cast<std::uintptr_t>(varnel_zone_archive_end) -
                    reinterpret_cast<std::uintptr_t>(varnel_zone_archive_bytes);
  return {varnel_zone_archive_bytes, static_cast<std::size_t>(size)};
#else
  return {};
#endif
}

}  // namespace varnel::embeddedzones
