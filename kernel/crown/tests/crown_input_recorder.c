// SPDX-License-Identifier: GPL-2.0
#include <linux/input.h>
#include <linux/mutex.h>
#include <linux/slab.h>
#include <linux/spinlock.h>
#include <linux/string.h>

#include "crown_input_recorder.h"

// Attaches an input handler to the one device whose name matches recorded_name and keeps the
// events it sends in a fixed array. Two locks divide the state: handle_lock covers the attached
// handle and whether it is open, events_lock covers the array and its length. Registration comes
// first, events arrive only while the device is open, and readers copy the array out without
// emptying it.
static const char *recorded_name;
static DEFINE_MUTEX(handle_lock);
static struct input_handle *attached;
static bool attached_open;	/* the core clears handle->open on disconnect */
static DEFINE_SPINLOCK(events_lock);
static struct crown_input_event events[CROWN_INPUT_EVENTS];
static unsigned int events_len;

static void crown_input_recorder_event(struct input_handle *handle, unsigned int type,
				       unsigned int code, int value)
{
	// Input events can arrive in atomic context with interrupts off, hence the spinlock. Once 64
	// events are held, further ones are dropped until the next clear.
	unsigned long flags;

	spin_lock_irqsave(&events_lock, flags);
	if (events_len < CROWN_INPUT_EVENTS)
		events[events_len++] = (struct crown_input_event){ type, code, value };
	spin_unlock_irqrestore(&events_lock, flags);
}

static int crown_input_recorder_connect(struct input_handler *handler, struct input_dev *dev,
					const struct input_device_id *id)
{
	struct input_handle *handle;
	int ret;

	if (!dev->name || strcmp(dev->name, recorded_name))
		return -ENODEV;
	handle = kzalloc(sizeof(*handle), GFP_KERNEL);
	if (!handle)
		return -ENOMEM;
	handle->dev = dev;
	handle->handler = handler;
	handle->name = "crown-input-recorder";
	ret = input_register_handle(handle);
	if (ret) {
		kfree(handle);
		return ret;
	}
	// Published only after the handle is registered, so that an open never uses a half-made
	// handle.
	mutex_lock(&handle_lock);
	attached = handle;
	attached_open = false;
	mutex_unlock(&handle_lock);
	return 0;
}

static void crown_input_recorder_disconnect(struct input_handle *handle)
{
	mutex_lock(&handle_lock);
	if (attached == handle) {
		// The device may go away while a test still has it open. Closing here balances the earlier
		// open before the handle is unregistered and freed.
		if (attached_open)
			input_close_device(handle);
		attached = NULL;
		attached_open = false;
	}
	mutex_unlock(&handle_lock);
	input_unregister_handle(handle);
	kfree(handle);
}

// The input core stops at an entry whose flags and driver_info are both zero, so the nonzero
// driver_info keeps this catch-all entry from ending the table.
static const struct input_device_id crown_input_recorder_ids[] = {
	{ .driver_info = 1 },	/* every device; connect picks by name */
	{ },
};

static struct input_handler crown_input_recorder_handler = {
	.event = crown_input_recorder_event,
	.connect = crown_input_recorder_connect,
	.disconnect = crown_input_recorder_disconnect,
	.name = "crown-input-recorder",
	.id_table = crown_input_recorder_ids,
};

int crown_input_recorder_register(const char *device_name)
{
	// Set before registering, because registration calls connect at once for devices that already
	// exist. Only the pointer is kept, so the string must outlive the handler.
	recorded_name = device_name;
	return input_register_handler(&crown_input_recorder_handler);
}

bool crown_input_recorder_attached(void)
{
	bool ret;

	mutex_lock(&handle_lock);
	ret = attached;
	mutex_unlock(&handle_lock);
	return ret;
}

// Opening twice is harmless: the second call returns 0 without another input_open_device, so one
// close is enough. Without a device it returns -ENODEV.
int crown_input_recorder_open(void)
{
	int ret = -ENODEV;

	mutex_lock(&handle_lock);
	if (attached)
		ret = attached_open ? 0 : input_open_device(attached);
	attached_open = attached && !ret;
	mutex_unlock(&handle_lock);
	return ret;
}

void crown_input_recorder_close(void)
{
	mutex_lock(&handle_lock);
	if (attached && attached_open)
		input_close_device(attached);
	attached_open = false;
	mutex_unlock(&handle_lock);
}

void crown_input_recorder_clear(void)
{
	unsigned long flags;

	spin_lock_irqsave(&events_lock, flags);
	events_len = 0;
	spin_unlock_irqrestore(&events_lock, flags);
}

unsigned int crown_input_recorder_events(struct crown_input_event *out, unsigned int max)
{
	unsigned long flags;
	unsigned int n;

	spin_lock_irqsave(&events_lock, flags);
	n = min(max, events_len);
	memcpy(out, events, n * sizeof(*out));
	spin_unlock_irqrestore(&events_lock, flags);
	return n;
}

bool crown_input_recorder_has(unsigned int type, unsigned int code)
{
	bool ret = false;

	mutex_lock(&handle_lock);
	if (attached) {
		struct input_dev *dev = attached->dev;

		ret = test_bit(type, dev->evbit) &&
		      (type == EV_REL ? test_bit(code, dev->relbit) :
		       type == EV_KEY ? test_bit(code, dev->keybit) : true);
	}
	mutex_unlock(&handle_lock);
	return ret;
}
