// Parts of the game folder not written yet.
#include "tools/datagen/datagen.h"

namespace datagen {

void WritePictures(Output&) {}
void WriteSounds(Output&) {}

}  // namespace datagen
