// The mark a counted program sets for the instruction-counting qemu plugin:
// syscall(KLOB_COUNT_SYSCALL, 1) starts a counted stretch of the calling
// thread, syscall(KLOB_COUNT_SYSCALL, 0) ends it. The number is no system
// call on any Linux target (a real kernel answers ENOSYS), so the mark costs
// nothing and changes nothing outside the plugin.
#ifndef KLOB_COUNT_MARK_H
#define KLOB_COUNT_MARK_H

#define KLOB_COUNT_SYSCALL 0x4b4c

#endif
