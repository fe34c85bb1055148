#pragma once
// FTempContent: a content root of a test's own in a fresh temporary folder. Files are
// written with Write("Maps/Level.json", Text); the engine reads content from here while the
// object lives, and from the previous root afterwards. Header-only, so the engine's and the
// game's test programs can both use it.
#include "Assets/ContentPath.h"
#include "Support/TempFolder.h"

class FTempContent : public FTempFolder
{
public:
    explicit FTempContent(const FString& Prefix = "duskward-content") : FTempFolder(Prefix), PreviousRoot(FContentPath::GetContentRoot())
    {
        FContentPath::SetContentRoot(Path());
    }
    /// The previous root comes back before the folder is removed.
    ~FTempContent() { FContentPath::SetContentRoot(PreviousRoot); }

private:
    FString PreviousRoot;
};
