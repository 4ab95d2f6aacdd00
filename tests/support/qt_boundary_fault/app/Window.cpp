// A window that reaches Qt twice: by its own include and through a platform header.
#include "platform/vcl/Control.h"

#include <QString>
