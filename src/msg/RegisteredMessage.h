#pragma once

#include "msg/MsgTypes.h"

#include <string_view>

// A message number unique to the name for the life of the process: the same
// name always gives the same number.
UINT RegisterWindowMessage(std::string_view name);
