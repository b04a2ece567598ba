// The image-list interface. An IImageList pointer and an HIMAGELIST name the same list.
#pragma once

#include "unknwn.h"

struct IImageList : IUnknown {};

extern const IID IID_IImageList;
