/* SPDX-License-Identifier: GPL-2.0 */
/* An input handler that attaches to one named device and records its events. */
#ifndef CROWN_INPUT_RECORDER_H
#define CROWN_INPUT_RECORDER_H

#include <linux/types.h>

#define CROWN_INPUT_EVENTS 64

struct crown_input_event {
	u16 type;
	u16 code;
	s32 value;
};

int crown_input_recorder_register(const char *device_name);
bool crown_input_recorder_attached(void);
int crown_input_recorder_open(void);
void crown_input_recorder_close(void);
void crown_input_recorder_clear(void);
/* Copies the events recorded since the last clear; returns how many. */
unsigned int crown_input_recorder_events(struct crown_input_event *out, unsigned int max);
/* Capabilities of the attached device. */
bool crown_input_recorder_has(unsigned int type, unsigned int code);

#endif /* CROWN_INPUT_RECORDER_H */
