#pragma once
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/unitTools.h"

// The program's units that its windows read (settings, texts, search sites, tools), started in the
// program's own order; the tests that open real windows begin with them.
inline void StartWindowUnits()
{
    u_Config::Initialization();
    u_Language::Initialization();
    u_SearchSite::Initialization();
    unitTools_Initialization();
}

// Ends what StartWindowUnits started, in reverse order.
inline void StopWindowUnits()
{
    unitTools_Finalization();
    u_SearchSite::Finalization();
    u_Language::Finalization();
    u_Config::Finalization();
}
