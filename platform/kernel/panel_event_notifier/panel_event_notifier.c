// SPDX-License-Identifier: GPL-2.0
/*
 * Display panel event notifier: a list of handlers per panel. Sending and
 * unregistering take one mutex, so a handler never runs after its
 * registration is gone.
 */
#include <linux/err.h>
#include <linux/list.h>
#include <linux/module.h>
#include <linux/mutex.h>
#include <linux/slab.h>

#include "panel_event_notifier.h"

struct panel_event_registration {
	struct list_head node;
	enum panel_event_notifier_tag tag;
	enum panel_event_notifier_client client;
	struct drm_panel *panel;
	panel_event_notifier_handler handler;
	void *data;
};

static LIST_HEAD(registrations);
static DEFINE_MUTEX(registrations_lock);
static int registration_error;

void *panel_event_notifier_register(enum panel_event_notifier_tag tag,
				    enum panel_event_notifier_client client,
				    struct drm_panel *panel,
				    panel_event_notifier_handler handler, void *data)
{
	struct panel_event_registration *reg, *cur;
	void *ret;

	if (!panel || !handler)
		return ERR_PTR(-EINVAL);

	reg = kzalloc(sizeof(*reg), GFP_KERNEL);
	if (!reg)
		return ERR_PTR(-ENOMEM);
	reg->tag = tag;
	reg->client = client;
	reg->panel = panel;
	reg->handler = handler;
	reg->data = data;

	mutex_lock(&registrations_lock);
	ret = reg;
	if (registration_error) {
		ret = ERR_PTR(registration_error);
		goto out;
	}
	list_for_each_entry(cur, &registrations, node) {
		if (cur->panel == panel && cur->client == client) {
			ret = ERR_PTR(-EBUSY);
			goto out;
		}
	}
	list_add_tail(&reg->node, &registrations);
out:
	mutex_unlock(&registrations_lock);
	if (IS_ERR(ret))
		kfree(reg);
	return ret;
}
EXPORT_SYMBOL_GPL(panel_event_notifier_register);

void panel_event_notifier_unregister(void *cookie)
{
	struct panel_event_registration *reg = cookie;

	if (IS_ERR_OR_NULL(reg))
		return;
	mutex_lock(&registrations_lock);
	list_del(&reg->node);
	mutex_unlock(&registrations_lock);
	kfree(reg);
}
EXPORT_SYMBOL_GPL(panel_event_notifier_unregister);

int panel_event_notifier_send(struct drm_panel *panel,
			      enum panel_event_notification_type type, bool early)
{
	struct panel_event_notification notification = {
		.type = type,
		.early = early,
		.panel = panel,
	};
	struct panel_event_registration *reg;
	int sent = 0;

	mutex_lock(&registrations_lock);
	list_for_each_entry(reg, &registrations, node) {
		if (reg->panel != panel)
			continue;
		reg->handler(reg->tag, &notification, reg->data);
		sent++;
	}
	mutex_unlock(&registrations_lock);
	return sent;
}
EXPORT_SYMBOL_GPL(panel_event_notifier_send);

void panel_event_notifier_fail_registration(int err)
{
	mutex_lock(&registrations_lock);
	registration_error = err;
	mutex_unlock(&registrations_lock);
}
EXPORT_SYMBOL_GPL(panel_event_notifier_fail_registration);

MODULE_DESCRIPTION("Display panel event notifier");
MODULE_LICENSE("GPL");
