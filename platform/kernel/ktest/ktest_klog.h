/* SPDX-License-Identifier: GPL-2.0 */
/* Reads the kernel log from a mark on, to check what a driver logged. */
#ifndef KTEST_KLOG_H
#define KTEST_KLOG_H

#include <linux/types.h>

struct ktest_klog {
	u64 mark;
};

/* Later calls see only what is logged after this. */
void ktest_klog_mark(struct ktest_klog *log);
/* How many lines since the mark contain @text. */
unsigned int ktest_klog_count(struct ktest_klog *log, const char *text);

/* Copies each line since the mark that contains @text; returns how many. */
unsigned int ktest_klog_lines(struct ktest_klog *log, const char *text, char **out,
			      unsigned int max);
void ktest_klog_free_lines(char **lines, unsigned int n);

#endif /* KTEST_KLOG_H */
