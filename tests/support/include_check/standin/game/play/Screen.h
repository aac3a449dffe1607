#pragma once
#include "platform/local/Counter.h"
