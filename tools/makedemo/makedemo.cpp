// cantalo_makedemo FILE: writes the demo song to FILE.
#include "twinkle.h"

#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: cantalo_makedemo FILE\n";
    return 2;
  }
  const auto bytes = cantalo::demo::TwinkleFile();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "cantalo_makedemo: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
