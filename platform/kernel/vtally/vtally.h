/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Vote tally: named elections in which voters (by name) cast a value and
 * whether the vote counts. The effective value of an election is the
 * smallest enabled vote. Every vote is recorded in order, so tests can read
 * back what a driver asked for.
 */
#ifndef VTALLY_H
#define VTALLY_H

#include <linux/types.h>

struct vtally_election;

/* The election named @name, or NULL while it does not exist. */
struct vtally_election *vtally_election_get_handle(const char *name);

/* Casts (or replaces) @voter's vote; 0 or a negative errno. */
int vtally_cast_vote(struct vtally_election *election, const char *voter, int value,
		     bool enabled);

/* The owner's side: creating and removing elections. */
struct vtally_election *vtally_election_create(const char *name);
void vtally_election_destroy(struct vtally_election *election);

/* The smallest enabled vote into @value; -ENODATA when no vote counts. */
int vtally_election_result(struct vtally_election *election, int *value);

#define VTALLY_NAME_LEN 24

struct vtally_vote_record {
	char election[VTALLY_NAME_LEN];
	char voter[VTALLY_NAME_LEN];
	int value;
	bool enabled;
	int result;	/* of the cast */
};

/* Copies the votes cast since the last clear, in order; returns how many. */
unsigned int vtally_votes_recorded(struct vtally_vote_record *out, unsigned int max);
void vtally_votes_clear(void);

/* Votes in @election fail with @err (0: they succeed again). */
void vtally_fail_votes(const char *election, int err);

#endif /* VTALLY_H */
