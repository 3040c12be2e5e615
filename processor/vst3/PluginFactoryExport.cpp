// The framework's VST3 wrapper defines a factory export of its own. In this module it is compiled
// under the name korvidFrameworkPluginFactory (see the Korvid_VST3 block in CMakeLists.txt) and
// kept out of the module's exports; the module's one GetPluginFactory is defined here.
#undef GetPluginFactory

#include "KorvidPluginFactory.h"

extern "C" Steinberg::IPluginFactory* PLUGIN_API korvidFrameworkPluginFactory();

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return KorvidVst3::KorvidPluginFactory::acquire (korvidFrameworkPluginFactory);
}
