// SPDX-License-Identifier: GPL-2.0
#include <linux/kmsg_dump.h>
#include <linux/slab.h>
#include <linux/string.h>

#include "crown_klog.h"

// Remembers a position in the kernel log and counts the later lines that contain a text.
#define CROWN_KLOG_LINE 1024

void crown_klog_mark(struct crown_klog *log)
{
	struct kmsg_dump_iter iter;

	kmsg_dump_rewind(&iter);
	log->mark = iter.next_seq;
}

unsigned int crown_klog_count(struct crown_klog *log, const char *text)
{
	struct kmsg_dump_iter iter;
	unsigned int count = 0;
	size_t len;
	char *line = kmalloc(CROWN_KLOG_LINE, GFP_KERNEL);

	if (!line)
		return 0;
	kmsg_dump_rewind(&iter);
	// A rewind starts at the oldest record kept. Skip forward to the mark, but never back to
	// records already overwritten.
	if (iter.cur_seq < log->mark)
		iter.cur_seq = log->mark;
	while (kmsg_dump_get_line(&iter, false, line, CROWN_KLOG_LINE - 1, &len)) {
		line[len] = '\0';
		if (strstr(line, text))
			count++;
	}
	kfree(line);
	return count;
}
