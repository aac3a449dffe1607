#pragma once
// The JSON library, for the code that reads or builds values.
#include <nlohmann/json.hpp>

#include "engine/core/JsonFwd.h"
