#pragma once
// The OpenGL driver's life in the process.

/// Keeps Mesa's OpenGL driver loaded until the process ends. Mesa loads its driver when the
/// first display or context starts and unloads it when the last one ends; the driver keeps a
/// few allocations of its own for the life of the process, which the leak check of the
/// sanitizer build then reports from an unloaded module. Kept loaded, they stay reachable.
/// Does nothing where there is no Mesa driver; call it before the first display starts.
void KeepGlDriverLoaded();
