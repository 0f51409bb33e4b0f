// The part of qemu's plugin interface (version 1, as in qemu 7.2) that the
// counter uses. qemu exports these functions to the plugins it loads;
// Debian ships no header for them.
#ifndef KLOB_QEMU_PLUGIN_API_H
#define KLOB_QEMU_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

// Keeps a symbol visible to qemu, which looks it up by name in the loaded library, even when the
// build hides symbols by default.
#define QEMU_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;
struct qemu_plugin_tb;

// The values 0, 1 and 2 follow from the order and are passed to qemu as they are, so the order
// must stay.
enum qemu_plugin_cb_flags {
    QEMU_PLUGIN_CB_NO_REGS,
    QEMU_PLUGIN_CB_R_REGS,
    QEMU_PLUGIN_CB_RW_REGS,
};

// Runs when a block is translated, not when it executes; a callback for execution is attached to
// the block from in here.
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
// userdata comes back as it was registered. The counter stores a number in the pointer itself: a
// block of 12 instructions passes (void*)12.
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
typedef void (*qemu_plugin_vcpu_syscall_cb_t)(qemu_plugin_id_t id, unsigned int vcpu_index,
                                              int64_t num, uint64_t a1, uint64_t a2,
                                              uint64_t a3, uint64_t a4, uint64_t a5,
                                              uint64_t a6, uint64_t a7, uint64_t a8);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           qemu_plugin_vcpu_tb_trans_cb_t cb);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb,
                                          qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t id,
                                          qemu_plugin_vcpu_syscall_cb_t cb);
// The callback runs as the program exits, when the totals can be written.
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb,
                                    void* userdata);
}

#endif
