#pragma once
#include "game/state/Level.h"
#include "game/play/Screen.h"
