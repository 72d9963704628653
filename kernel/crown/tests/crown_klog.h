/* SPDX-License-Identifier: GPL-2.0 */
/* Reads the kernel log from a mark on, to check what a driver logged. */
#ifndef CROWN_KLOG_H
#define CROWN_KLOG_H

#include <linux/types.h>

struct crown_klog {
	u64 mark;
};

/* Later calls see only what is logged after this. */
void crown_klog_mark(struct crown_klog *log);
/* How many lines since the mark contain @text. */
unsigned int crown_klog_count(struct crown_klog *log, const char *text);

#endif /* CROWN_KLOG_H */
