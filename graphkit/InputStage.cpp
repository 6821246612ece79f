#include "graphkit/InputStage.h"

bool CInputStage::Create()
{
    return MakeFilters() && CreateFilters() && ConnectFilters();
}
