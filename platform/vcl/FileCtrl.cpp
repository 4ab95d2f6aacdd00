#include "platform/vcl/FileCtrl.h"
