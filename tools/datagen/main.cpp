// kelvarin-datagen <game-folder>: writes the placeholder game data.
#include <cstdio>
#include <string>

#include "tools/datagen/datagen.h"

int main(int argc, char** argv) {
  // An empty argument is refused like a wrong count; exit code 2 keeps usage errors apart from
  // exit code 1 for failed files.
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: kelvarin-datagen <game-folder>\n");
    return 2;
  }
  datagen::Output out;
  out.root = argv[1];
  while (out.root.size() > 1 && out.root.back() == '/') out.root.pop_back();
  // The root itself is made first, before any part writes into it.
  datagen::MakeFolder(out, "");
  datagen::WritePlayerFolders(out);
  datagen::WriteTexts(out);
  datagen::WriteMaps(out);
  datagen::WriteSounds(out);
  datagen::WritePictures(out);
  std::printf("kelvarin-datagen: %d written, %d unchanged, %d player files kept, %d failed\n",
              out.written, out.unchanged, out.kept, out.failed);
  return out.failed == 0 ? 0 : 1;
}
