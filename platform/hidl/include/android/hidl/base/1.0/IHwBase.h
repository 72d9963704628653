#pragma once

#include "android/hidl/base/1.0/BnHwBase.h"
#include "android/hidl/base/1.0/BpHwBase.h"
#include "android/hidl/base/1.0/IBase.h"
