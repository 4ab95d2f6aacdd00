#pragma once
// For tests only: the Qt side of the controls, so that a test can press, read and draw a
// widget as a person at the desk would. The windows never include it.

#include "platform/vcl/MenuWidgets.h"
#include "platform/vcl/QtGraphics.h"
#include "platform/vcl/StringsModel.h"
#include "platform/vcl/Widget.h"
