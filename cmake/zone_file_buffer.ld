/* The local zone's file buffer (localzone/local_zone.cpp) after every other
   zero-initialised object, at the start of a page: the program's own data
   and the C library's then share the pages they touch anyway, and a zone
   file of up to a page touches one page of the buffer. */
SECTIONS
{
  .varnel.zone_file_buffer (NOLOAD) : ALIGN(4096) { KEEP(*(.varnel.zone_file_buffer)) }
}
INSERT AFTER .bss;
