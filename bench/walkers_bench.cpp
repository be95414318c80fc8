// How the cost of a headless frame grows with the street: the 100-walker stress
// street copied block by block along +X (each block 100 walkers on their own
// routes, 90 m further on), so the crowd's density stays that of the stress street
// and only its length grows. The figure to watch is the time per walker, which
// should stay flat from 100 to 3,200 walkers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

#include "bench/headless_game.h"
#include "engine/scene/scene_loader.h"

namespace {

using namespace benchgame;
using nlohmann::json;

constexpr float kBlockLength = 90.0f;

void Shift(json& pos, float dx) {
  if (pos.is_array() && pos.size() == 3) pos[0] = pos[0].get<float>() + dx;
}

// One load may hold at most 10,000 prefab instances (a walker is four), so the
// street is built in parts of at most 1,600 walkers, each with its own route and
// crowd roots; the first part carries the rest of the stress street.
constexpr int kPart = 1600;

std::vector<std::string> StreetOf(int walkers) {
  std::ifstream in(std::string(SF_SOURCE_DIR) + "/assets/scenes/Stress100.json");
  std::stringstream ss;
  ss << in.rdbuf();
  const json scene = json::parse(ss.str());
  json base = json::array();
  json routeRoot, livingRoot;
  for (const json& o : scene["objects"]) {
    if (o["name"] == "Routes") routeRoot = o;
    else if (o["name"] == "LivingObj") livingRoot = o;
    else base.push_back(o);
  }
  if (routeRoot.is_null() || livingRoot.is_null()) std::abort();
  const json routeTemplates = routeRoot["children"];
  const json personTemplates = livingRoot["children"];
  const int per = static_cast<int>(routeTemplates.size());
  std::vector<std::string> parts;
  for (int first = 0; first < walkers; first += kPart) {
    const std::string suffix = first == 0 ? "" : std::to_string(first / kPart);
    json routes = routeRoot, living = livingRoot;
    routes["name"] = "Routes" + suffix;
    living["name"] = "LivingObj" + suffix;
    routes["children"] = json::array();
    living["children"] = json::array();
    for (int i = first; i < std::min(walkers, first + kPart); ++i) {
      const std::string name = "Walker" + std::to_string(i);
      const float dx = kBlockLength * static_cast<float>(i / per);
      json route = routeTemplates[static_cast<std::size_t>(i % per)];
      route["name"] = name;
      for (json& p : route["children"]) Shift(p["position"], dx);
      json person = personTemplates[static_cast<std::size_t>(i % per)];
      person["name"] = name;
      for (json& c : person["components"])
        if (c["type"] == "PeopleAction") c["ActionPoints"] = "Routes" + suffix + "/" + name;
      routes["children"].push_back(std::move(route));
      living["children"].push_back(std::move(person));
    }
    json objects = first == 0 ? base : json::array();
    objects.push_back(std::move(routes));
    objects.push_back(std::move(living));
    parts.push_back(json{{"objects", std::move(objects)}}.dump());
  }
  return parts;
}

void BM_StreetFrame(benchmark::State& state) {
  Setup();
  const int walkers = static_cast<int>(state.range(0));
  const std::vector<std::string> parts = StreetOf(walkers);
  const std::string dir = MakeTempDir();
  {
    Game g(dir);
    engine::BuiltScene built;
    for (const std::string& text : parts) {
      auto result = engine::BuildScene(text, "Walkers", g.eng->assetsDir());
      if (!result) {
        state.SkipWithError(result.error().message.c_str());
        return;
      }
      engine::BuiltScene& part = *result;
      for (auto& r : part.roots) built.roots.push_back(std::move(r));
      built.creationOrder.insert(built.creationOrder.end(), part.creationOrder.begin(), part.creationOrder.end());
    }
    g.eng->world().CommitScene("Walkers", std::move(built));
    for (int i = 0; i < 100; ++i) g.eng->Frame(kFrame);
    for (auto _ : state) g.eng->Frame(kFrame);
    state.counters["walkers"] = walkers;
    state.counters["us_per_walker"] = benchmark::Counter(
        static_cast<double>(walkers) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StreetFrame)->Arg(100)->Arg(400)->Arg(1600)->Arg(3200)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
