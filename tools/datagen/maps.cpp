// The tile maps of the 43 stages: data_noenc/map/stageNN/mapbg.fmf, map.fmf
// and, for the stages with an easier variant, map_e.fmf.
#include <cstdio>

#include "tools/datagen/datagen.h"
#include "tools/fmf_writer.h"
#include "tools/stage_courses.h"

namespace datagen {

void WriteMaps(Output& out) {
  // Each stage writes into a two-digit folder: stage 7 gives data_noenc/map/stage07/.
  for (int stage = 1; stage <= 43; ++stage) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "data_noenc/map/stage%02d/", stage);
    const tools::StageCourse course = tools::BuildStageCourse(stage, false);
    // A stage whose course fails to build adds one failure and writes none of its files; the loop
    // goes on with the next stage.
    if (!course.error.empty()) {
      std::fprintf(stderr, "kelvarin-datagen: %s\n", course.error.c_str());
      ++out.failed;
      continue;
    }
    WriteGeneratedFile(out, std::string(folder) + "mapbg.fmf", EncodeFmfFile(course.scenery));
    WriteGeneratedFile(out, std::string(folder) + "map.fmf", EncodeFmfFile(course.map));
    // The easy variant is built only where one exists, and only its map is written, as map_e.fmf.
    // Its error is counted after the normal files were already written.
    if (tools::StageHasEasyMap(stage)) {
      const tools::StageCourse easy = tools::BuildStageCourse(stage, true);
      if (!easy.error.empty()) {
        std::fprintf(stderr, "kelvarin-datagen: %s\n", easy.error.c_str());
        ++out.failed;
        continue;
      }
      WriteGeneratedFile(out, std::string(folder) + "map_e.fmf", EncodeFmfFile(easy.map));
    }
  }
}

}  // namespace datagen
