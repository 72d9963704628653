// SPDX-License-Identifier: GPL-2.0
#include <linux/kmsg_dump.h>
#include <linux/slab.h>
#include <linux/string.h>

#include "ktest_klog.h"

#define KTEST_KLOG_LINE 1024

void ktest_klog_mark(struct ktest_klog *log)
{
	struct kmsg_dump_iter iter;

	kmsg_dump_rewind(&iter);
	log->mark = iter.next_seq;
}

/* Calls @found for each line since the mark that contains @text. */
static unsigned int ktest_klog_scan(struct ktest_klog *log, const char *text,
				    bool (*found)(const char *line, void *arg), void *arg)
{
	struct kmsg_dump_iter iter;
	unsigned int count = 0;
	size_t len;
	char *line = kmalloc(KTEST_KLOG_LINE, GFP_KERNEL);

	if (!line)
		return 0;
	kmsg_dump_rewind(&iter);
	if (iter.cur_seq < log->mark)
		iter.cur_seq = log->mark;
	while (kmsg_dump_get_line(&iter, false, line, KTEST_KLOG_LINE - 1, &len)) {
		line[len] = '\0';
		if (strstr(line, text)) {
			if (found && !found(line, arg))
				break;
			count++;
		}
	}
	kfree(line);
	return count;
}

unsigned int ktest_klog_count(struct ktest_klog *log, const char *text)
{
	return ktest_klog_scan(log, text, NULL, NULL);
}

struct ktest_klog_copy {
	char **out;
	unsigned int len;
	unsigned int max;
};

static bool ktest_klog_copy_line(const char *line, void *arg)
{
	struct ktest_klog_copy *copy = arg;
	char *dup;

	if (copy->len == copy->max)
		return false;
	dup = kstrdup(line, GFP_KERNEL);
	if (!dup)
		return false;
	copy->out[copy->len++] = dup;
	return true;
}

unsigned int ktest_klog_lines(struct ktest_klog *log, const char *text, char **out,
			      unsigned int max)
{
	struct ktest_klog_copy copy = { out, 0, max };

	ktest_klog_scan(log, text, ktest_klog_copy_line, &copy);
	return copy.len;
}

void ktest_klog_free_lines(char **lines, unsigned int n)
{
	while (n--)
		kfree(lines[n]);
}
