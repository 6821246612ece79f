#include "objectviews/ObjectListDisplay.h"

// Out of line: the class's virtual table lives in this library.
CObjectListDisplay::~CObjectListDisplay() = default;
