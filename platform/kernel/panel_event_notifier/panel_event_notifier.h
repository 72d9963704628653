/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Display panel event notifier: drivers that follow the panel (touch, crown)
 * register a handler for one panel and hear its blank and unblank events,
 * once before ("early") and once after the panel changes state.
 */
#ifndef PANEL_EVENT_NOTIFIER_H
#define PANEL_EVENT_NOTIFIER_H

#include <linux/types.h>

struct drm_panel;

/* Which display a registration follows. */
enum panel_event_notifier_tag {
	PANEL_EVENT_NOTIFICATION_PRIMARY = 1,
	PANEL_EVENT_NOTIFICATION_SECONDARY = 2,
};

/* Who registers; one registration per client and panel. */
enum panel_event_notifier_client {
	PANEL_EVENT_NOTIFIER_CLIENT_PRIMARY = 1,
	PANEL_EVENT_NOTIFIER_CLIENT_SECONDARY = 2,
};

enum panel_event_notification_type {
	PANEL_EVENT_NOTIFICATION_POWER_OFF = 1,	/* blank */
	PANEL_EVENT_NOTIFICATION_POWER_ON = 2,	/* unblank */
	PANEL_EVENT_NOTIFICATION_LP = 3,	/* low-power blank */
};

struct panel_event_notification {
	enum panel_event_notification_type type;
	bool early;		/* before the panel changes state */
	struct drm_panel *panel;
};

typedef void (*panel_event_notifier_handler)(enum panel_event_notifier_tag tag,
					     struct panel_event_notification *notification,
					     void *data);

/*
 * Registers @handler for the events of @panel. Returns a cookie for
 * panel_event_notifier_unregister(), or an ERR_PTR.
 */
void *panel_event_notifier_register(enum panel_event_notifier_tag tag,
				    enum panel_event_notifier_client client,
				    struct drm_panel *panel,
				    panel_event_notifier_handler handler, void *data);

/* Removes a registration; no handler of it runs once this returns. */
void panel_event_notifier_unregister(void *cookie);

/*
 * Sends one event of @panel to every handler registered for it (the display
 * driver's side). Returns how many handlers were called.
 */
int panel_event_notifier_send(struct drm_panel *panel,
			      enum panel_event_notification_type type, bool early);

/*
 * Makes registrations fail with @err (negative errno) until it is called
 * again with 0; lets tests of client drivers refuse a registration.
 */
void panel_event_notifier_fail_registration(int err);

#endif /* PANEL_EVENT_NOTIFIER_H */
