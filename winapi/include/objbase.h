// COM object creation with the root interface, as callers of CoCreateInstance include it.
#pragma once

#include "ole.h"
#include "unknwn.h"
