#pragma once
#include "engine/core/Clock.h"
