// A fresh, empty game folder for each test of the files the game keeps:
// the test runs inside it and the previous folder is back afterwards.
#pragma once

#include "support/scratch_folder.h"

using CoreFilesTest = test_support::ScratchFolderTest;
