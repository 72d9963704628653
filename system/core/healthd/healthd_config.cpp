#include "healthd/healthd.h"

void InitHealthdConfig(struct healthd_config* config) {
    *config = healthd_config{};
    config->fastPollSeconds = 60;
    config->slowPollSeconds = 600;
}
