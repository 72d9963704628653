// SPDX-License-Identifier: GPL-2.0
/* Vote tally: elections by name, votes per voter, a record of every vote. */
#include <linux/bug.h>
#include <linux/err.h>
#include <linux/hardirq.h>
#include <linux/irqflags.h>
#include <linux/list.h>
#include <linux/module.h>
#include <linux/mutex.h>
#include <linux/slab.h>
#include <linux/string.h>

#include "vtally.h"

#define VTALLY_VOTERS 8
#define VTALLY_RECORDS 256

struct vtally_ballot {
	char voter[VTALLY_NAME_LEN];
	int value;
	bool enabled;
};

struct vtally_election {
	struct list_head node;
	char name[VTALLY_NAME_LEN];
	int fail_error;
	unsigned int ballots_len;
	struct vtally_ballot ballots[VTALLY_VOTERS];
};

static LIST_HEAD(elections);
static DEFINE_MUTEX(vtally_lock);
static struct vtally_vote_record records[VTALLY_RECORDS];
static unsigned int records_len;
static char failing_election[VTALLY_NAME_LEN];
static int failing_error;

static struct vtally_election *vtally_find(const char *name)
{
	struct vtally_election *e;

	list_for_each_entry(e, &elections, node)
		if (!strcmp(e->name, name))
			return e;
	return NULL;
}

struct vtally_election *vtally_election_get_handle(const char *name)
{
	struct vtally_election *e;

	mutex_lock(&vtally_lock);
	e = vtally_find(name);
	mutex_unlock(&vtally_lock);
	return e;
}
EXPORT_SYMBOL_GPL(vtally_election_get_handle);

static int vtally_record_ballot(struct vtally_election *e, const char *voter, int value,
				bool enabled)
{
	unsigned int i;

	if (failing_error && !strcmp(failing_election, e->name))
		return failing_error;
	for (i = 0; i < e->ballots_len; i++)
		if (!strcmp(e->ballots[i].voter, voter))
			break;
	if (i == e->ballots_len) {
		if (i == VTALLY_VOTERS)
			return -ENOSPC;
		strscpy(e->ballots[i].voter, voter, VTALLY_NAME_LEN);
		e->ballots_len++;
	}
	e->ballots[i].value = value;
	e->ballots[i].enabled = enabled;
	return 0;
}

int vtally_cast_vote(struct vtally_election *e, const char *voter, int value, bool enabled)
{
	struct vtally_vote_record *r;
	int ret;

	/* Votes sleep: never from interrupt context. */
	WARN_ON(in_interrupt() || irqs_disabled());
	if (!e || !voter)
		return -EINVAL;
	mutex_lock(&vtally_lock);
	ret = vtally_record_ballot(e, voter, value, enabled);
	if (records_len < VTALLY_RECORDS) {
		r = &records[records_len++];
		strscpy(r->election, e->name, VTALLY_NAME_LEN);
		strscpy(r->voter, voter, VTALLY_NAME_LEN);
		r->value = value;
		r->enabled = enabled;
		r->result = ret;
	}
	mutex_unlock(&vtally_lock);
	return ret;
}
EXPORT_SYMBOL_GPL(vtally_cast_vote);

struct vtally_election *vtally_election_create(const char *name)
{
	struct vtally_election *e = kzalloc(sizeof(*e), GFP_KERNEL);

	if (!e)
		return ERR_PTR(-ENOMEM);
	strscpy(e->name, name, VTALLY_NAME_LEN);
	mutex_lock(&vtally_lock);
	if (vtally_find(name)) {
		mutex_unlock(&vtally_lock);
		kfree(e);
		return ERR_PTR(-EEXIST);
	}
	list_add_tail(&e->node, &elections);
	mutex_unlock(&vtally_lock);
	return e;
}
EXPORT_SYMBOL_GPL(vtally_election_create);

void vtally_election_destroy(struct vtally_election *e)
{
	if (IS_ERR_OR_NULL(e))
		return;
	mutex_lock(&vtally_lock);
	list_del(&e->node);
	mutex_unlock(&vtally_lock);
	kfree(e);
}
EXPORT_SYMBOL_GPL(vtally_election_destroy);

int vtally_election_result(struct vtally_election *e, int *value)
{
	unsigned int i;
	int ret = -ENODATA;

	mutex_lock(&vtally_lock);
	for (i = 0; i < e->ballots_len; i++) {
		if (!e->ballots[i].enabled)
			continue;
		if (ret || e->ballots[i].value < *value)
			*value = e->ballots[i].value;
		ret = 0;
	}
	mutex_unlock(&vtally_lock);
	return ret;
}
EXPORT_SYMBOL_GPL(vtally_election_result);

unsigned int vtally_votes_recorded(struct vtally_vote_record *out, unsigned int max)
{
	unsigned int n;

	mutex_lock(&vtally_lock);
	n = min(max, records_len);
	memcpy(out, records, n * sizeof(*out));
	mutex_unlock(&vtally_lock);
	return n;
}
EXPORT_SYMBOL_GPL(vtally_votes_recorded);

void vtally_votes_clear(void)
{
	mutex_lock(&vtally_lock);
	records_len = 0;
	mutex_unlock(&vtally_lock);
}
EXPORT_SYMBOL_GPL(vtally_votes_clear);

void vtally_fail_votes(const char *election, int err)
{
	mutex_lock(&vtally_lock);
	strscpy(failing_election, election, VTALLY_NAME_LEN);
	failing_error = err;
	mutex_unlock(&vtally_lock);
}
EXPORT_SYMBOL_GPL(vtally_fail_votes);

MODULE_DESCRIPTION("Vote tally");
MODULE_LICENSE("GPL");
