#pragma once

// Every line of the radio extension client goes to the radio log buffer
// under one tag.
#undef LOG_TAG
#define LOG_TAG "MORL-Q"
#include <log/log_radio.h>
