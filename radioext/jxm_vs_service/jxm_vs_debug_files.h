#pragma once

// The files indications write: the debug report into
// "/data/vendor/modem_stat/debug.txt" (only when it exists) and extended logs
// under "/data/vendor/radio/extended_logs/" (created, rotated above 1 MiB).

#include <time.h>

#include "jxm_vendor_service_v01.h"

namespace vendor::vantor::radioext::V1_0::implementation {

void jxm_vs_write_debug_report(const jxm_debug_report_ind_msg_v01& ind);
void jxm_vs_write_extended_log(const jxm_logging_extended_msg_ind_msg_v01& ind);

// The wall clock of the extended log's time stamps (null: CLOCK_REALTIME).
using WallClock = timespec (*)();
void SetWallClockForTesting(WallClock clock);

}  // namespace vendor::vantor::radioext::V1_0::implementation
