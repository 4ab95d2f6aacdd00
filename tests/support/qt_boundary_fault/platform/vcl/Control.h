#pragma once
// A platform header that names a Qt type.

class QWidget;
