#pragma once
#include "game/Rules.h"
