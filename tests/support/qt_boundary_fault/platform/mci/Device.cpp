// A media device that reaches up into the widgets for their event loop.
#include "platform/vcl/Control.h"
