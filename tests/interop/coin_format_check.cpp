// Prints the workshop's coin texts for float amounts, to compare with the C# runtime.
//   coin_format_check amounts   print the amounts to check, as hex float bits
//   coin_format_check format    for each line of hex bits on stdin, print "BITS TEXT"
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include "game/workshop/utility_coin.h"

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

void PrintAmounts() {
  std::mt19937 rng(1234);
  auto put = [](float f) { std::printf("%08" PRIX32 "\n", Bits(f)); };
  // Round numbers and their neighbours, where rounding and unit limits bite.
  for (int e = -3; e <= 38; ++e) {
    for (int m : {1, 2, 5, 9, 10, 11, 15, 25, 99, 105, 995, 999, 9995}) {
      double d = m * std::pow(10.0, e);
      if (d > FLT_MAX) continue;
      float f = static_cast<float>(d);
      for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, HUGE_VALF)}) put(g), put(-g);
    }
  }
  // Amounts a player sees: whole and fractional coins, and earnings sums.
  for (int i = 0; i < 3000; ++i) put(static_cast<float>(rng() % 100000000) / (1 + rng() % 4));
  // Anything at all: random bit patterns (NaN and infinity included).
  for (int i = 0; i < 3000; ++i) std::printf("%08" PRIX32 "\n", static_cast<std::uint32_t>(rng()));
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "amounts") {
    PrintAmounts();
    return 0;
  }
  if (mode == "format") {
    std::string line;
    while (std::getline(std::cin, line)) {
      std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(line, nullptr, 16));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      std::cout << line << " " << game::UtilityCoin::setCoinShow(f) << "\n";
    }
    return 0;
  }
  std::cerr << "usage: coin_format_check amounts|format\n";
  return 2;
}
