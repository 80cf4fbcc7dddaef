/* The local zone's file buffer (localzone/local_zone.cpp) after every other
   zero-initialised object, the C library's too, at the start of a page: the
   small data then shares the pages it touches anyway, and a zone file of up
   to a page touches one page of the buffer. Left where the linker puts it,
   the buffer ran from the middle of a page, and New York's run took 13
   minor page faults, not 12. A linker script, since no compiler option
   places a section after another. */
SECTIONS
{
  .varnel.zone_file_buffer (NOLOAD) : ALIGN(4096) { KEEP(*(.varnel.zone_file_buffer)) }
}
INSERT AFTER .bss;
