#include "Render/GlDriver.h"

#include <dlfcn.h>

#include <string>

void KeepGlDriverLoaded()
{
    static const bool bKept = [] {
        // One of these is the software rasteriser every Mesa build has; the others share its file.
        for (const char* Driver : {"libgallium_dri.so", "swrast_dri.so", "kms_swrast_dri.so"})
            for (const char* Folder : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib/aarch64-linux-gnu/dri/", "/usr/lib/dri/"})
                if (dlopen((std::string(Folder) + Driver).c_str(), RTLD_NOW | RTLD_NODELETE)) return true;
        return false;
    }();
    (void)bKept;
}
