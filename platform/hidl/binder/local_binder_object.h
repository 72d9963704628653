#pragma once

#include "hwbinder/Binder.h"
