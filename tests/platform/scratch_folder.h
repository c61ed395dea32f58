// The platform tests run in the shared scratch folder (support/scratch_folder.h).
#pragma once

#include "support/scratch_folder.h"

using test_support::ScratchFolderTest;
