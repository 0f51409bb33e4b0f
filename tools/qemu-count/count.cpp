// A qemu TCG plugin counting the guest instructions each thread executes
// between marks the program sets itself: the syscall KLOB_COUNT_SYSCALL
// with argument 1 starts a counted stretch of the calling thread, with
// argument 0 ends it. At exit it writes to the file named by out=FILE
//   counted N
//   stretches S
//   main-thread T
// (N summed over every stretch, T everything the first thread executed).
//
//   qemu-arm -plugin libklob_qemu_count.so,out=FILE PROGRAM ...
//
// Instructions are counted a translated block at a time, as each block
// starts: a block left early (by a fault) still counts whole.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "count_mark.h"
#include "qemu_plugin_api.h"

extern "C" {
QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;
}

namespace {

enum { MAX_THREADS = 256 };

// Each slot is written only by its own vcpu (in user mode, its own thread).
uint64_t executed[MAX_THREADS];
uint64_t started[MAX_THREADS];
bool counting[MAX_THREADS];
uint64_t counted;
uint64_t stretches;
char out_path[4096];

void block_executed(unsigned int vcpu, void* n)
{
    if (vcpu < MAX_THREADS)
        executed[vcpu] += (uintptr_t)n;
}

void block_translated(qemu_plugin_id_t, struct qemu_plugin_tb* tb)
{
    uintptr_t n = qemu_plugin_tb_n_insns(tb);
    qemu_plugin_register_vcpu_tb_exec_cb(tb, block_executed, QEMU_PLUGIN_CB_NO_REGS, (void*)n);
}

void syscall_entered(qemu_plugin_id_t, unsigned int vcpu, int64_t num, uint64_t a1, uint64_t,
                     uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t)
{
    if (num != KLOB_COUNT_SYSCALL || vcpu >= MAX_THREADS)
        return;
    if ((uint32_t)a1 == 1) {
        started[vcpu] = executed[vcpu];
        counting[vcpu] = true;
    } else if (counting[vcpu]) {
        counted += executed[vcpu] - started[vcpu];
        stretches++;
        counting[vcpu] = false;
    }
}

void program_ended(qemu_plugin_id_t, void*)
{
    FILE* f = out_path[0] ? fopen(out_path, "w") : stderr;
    if (!f)
        return;
    fprintf(f, "counted %llu\nstretches %llu\nmain-thread %llu\n", (unsigned long long)counted,
            (unsigned long long)stretches, (unsigned long long)executed[0]);
    if (f != stderr)
        fclose(f);
}

}  // namespace

extern "C" QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*,
                                                      int argc, char** argv)
{
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "out=", 4) == 0 && strlen(argv[i] + 4) < sizeof(out_path)) {
            strcpy(out_path, argv[i] + 4);
        } else {
            fprintf(stderr, "klob_qemu_count: unknown argument '%s'\n", argv[i]);
            return 1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, block_translated);
    qemu_plugin_register_vcpu_syscall_cb(id, syscall_entered);
    qemu_plugin_register_atexit_cb(id, program_ended, nullptr);
    return 0;
}
