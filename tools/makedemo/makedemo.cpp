// cantalo_makedemo [SONG] FILE: writes a demo song to FILE. SONG is
// "twinkle" (the default, demo/twinkle.kar) or "beryoza" (the Cyrillic song,
// its texts in Windows-1251).
#include "beryoza.h"
#include "twinkle.h"

#include <fstream>
#include <iostream>
#include <string_view>

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: cantalo_makedemo [twinkle|beryoza] FILE\n";
    return 2;
  }
  const std::string_view song = argc == 3 ? argv[1] : "twinkle";
  const char *path = argv[argc - 1];
  cantalo::testing::Bytes bytes;
  if (song == "twinkle") {
    bytes = cantalo::demo::TwinkleFile();
  } else if (song == "beryoza") {
    bytes = cantalo::demo::BeryozaFile();
  } else {
    std::cerr << "cantalo_makedemo: no demo song named " << song << '\n';
    return 2;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "cantalo_makedemo: cannot write " << path << '\n';
    return 1;
  }
  return 0;
}
