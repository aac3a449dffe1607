#include "engine/c/C.h"
