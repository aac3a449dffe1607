#pragma once
#include "game/combat/Monster.h"
