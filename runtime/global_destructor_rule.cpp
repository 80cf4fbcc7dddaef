// Shipped code keeps no object that lives for the whole process and needs a
// destructor: running one at exit would need the C++ runtime's registration
// of destructors (__cxa_atexit with __dso_handle), which the musl build does
// not link, and work the program has no use for. A global whose type has a
// destructor that does something makes the compiler register it, and the
// link then fails on the undefined __dso_handle. GNU ld prints the contents
// of a section named .gnu.warning.SYMBOL wherever SYMBOL is referenced, so
// this section makes that failure say why.
namespace {

[[gnu::used, gnu::section(".gnu.warning.__dso_handle")]] const char rule[] =
    "a global object of shipped code has a destructor: objects that live for the whole process must be trivially "
    "destructible (docs/design.md, \"Rules for shipped code\")";

}  // namespace
