#include "objectviews/ObjectTreeDisplay.h"

CObjectTreeDisplay::~CObjectTreeDisplay() = default;
