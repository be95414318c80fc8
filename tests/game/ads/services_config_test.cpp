// The services configuration: the shipped file passes, every malformed identifier,
// key or token is refused with its key named and its value kept out of the message;
// the QA overrides; the local outside services it feeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "game/ads/analytics_service.h"
#include "game/ads/attribution_service.h"
#include "game/ads/services_config.h"
#include "support/game_harness.h"

namespace game {
namespace {

using nlohmann::json;

// Takes the shipped configuration as the known good base and follows its values outward. The
// parser tests change or remove one entry in a fresh copy and compare the refusal text. Later
// tests go through the harness, where overrides are laid over the current configuration and the
// attribution service receives its key. The analytics test stands apart: it builds the service on
// a temporary directory with a small size limit and reads the written lines back.
json Shipped() {
  auto text = engine::ReadRegularFile(ServicesConfigPath(SF_SOURCE_DIR "/assets"));
  return json::parse(text.value());
}

TEST(ServicesConfig, TheShippedFilePasses) {
  auto c = ParseServicesConfig(Shipped().dump(), "services.json");
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_FALSE(c->isTestAd);
  EXPECT_EQ(c->rewarded.fill, 1.0);
  EXPECT_EQ(c->rewarded.latency, 0.5);
  EXPECT_EQ(c->interstitialCloseAfter, 2.0);
  EXPECT_EQ(c->rewardedCountdown, 5.0);
  EXPECT_EQ(c->analyticsRotateBytes, 1u << 20);
}

TEST(ServicesConfig, AMalformedValueNamesItsKeyButNotItsValue) {
  struct Case {
    const char* pointer;  // JSON pointer into the shipped file
    json value;
    const char* key;  // as named in the message
  };
  // Most rows break one rule of form: a slash in the app identifier in place of the tilde, a
  // publisher number of 15 digits in place of 16, a key of 21 characters, one with a hyphen, a
  // token with a capital or with seven characters, a fill above 1, a negative latency.
  const Case cases[] = {
      {"/ads/production/appId", "ca-app-pub-5276039184620153/4719203856", "ads.production.appId"},
      {"/ads/production/appId", "ca-app-pub-527603918462015~4719203856", "ads.production.appId"},
      {"/ads/production/rewardedUnitId", "ca-app-pub-5276039184620153/83029174", "ads.production.rewardedUnitId"},
      {"/ads/test/interstitialUnitId", "pub-3940256099942544/1033173712", "ads.test.interstitialUnitId"},
      {"/ads/production/interstitialUnitId", 12, "ads.production.interstitialUnitId"},
      {"/attribution/devKey", "Kq7vT2mX9pLw4RbZ8nYc3", "attribution.devKey"},
      {"/attribution/devKey", "Kq7vT2mX9pLw4RbZ8nYc3-", "attribution.devKey"},
      {"/analytics/interstitialToken", "I4nt7s", "analytics.interstitialToken"},
      {"/analytics/rewardedToken", "r3wd9ab", "analytics.rewardedToken"},
      {"/attribution/callbackReceiver", "", "attribution.callbackReceiver"},
      {"/attribution/appId", "sniperforge", "attribution.appId"},
      {"/ads/houseNetwork/rewarded/fill", 1.5, "ads.houseNetwork.rewarded.fill"},
      {"/ads/houseNetwork/interstitial/latency", -1, "ads.houseNetwork.interstitial.latency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    json j = Shipped();
    j[json::json_pointer(c.pointer)] = c.value;
    auto parsed = ParseServicesConfig(j.dump(), "cfg.json");
    ASSERT_FALSE(parsed);
    const std::string& err = parsed.error().message;
    // Searching backwards from position 0 can match just at the start, so the message must begin
    // with the file name and the key.
    EXPECT_EQ(err.rfind(std::string("cfg.json: ") + c.key + ": ", 0), 0u) << err;
    // An empty string is found in any text, so that row cannot be tested for a quoted value;
    // numbers are left out as well.
    if (c.value.is_string() && !c.value.get<std::string>().empty()) {
      EXPECT_EQ(err.find(c.value.get<std::string>()), std::string::npos) << "the value is quoted: " << err;
    }
  }
  // A missing key, and a file that is no JSON object.
  json j = Shipped();
  j["analytics"].erase("rewardedToken");
  auto missing = ParseServicesConfig(j.dump(), "cfg.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "cfg.json: analytics.rewardedToken: missing");
  // The text is cut off as well as being an array; the parse failure has to come back as an error
  // value, not as an exception.
  auto notObject = ParseServicesConfig("[1, 2", "cfg.json");
  ASSERT_FALSE(notObject);
  EXPECT_EQ(notObject.error().message, "cfg.json: not a JSON object");
}

TEST(ServicesConfig, QaOverridesReplaceFillAndLatencyOfBothKinds) {
  sftest::GameHarness h;
  auto loaded = LoadServicesConfig(h.engine().assetsDir());
  ASSERT_TRUE(loaded) << loaded.error().message;
  SetAdOverrides({.fill = 0.0, .latency = 3.0});
  const ServicesConfig& c = CurrentServicesConfig();
  for (const AdKindTuning* k : {&c.interstitial, &c.rewarded}) {
    EXPECT_EQ(k->fill, 0.0);
    EXPECT_EQ(k->latency, 3.0);
  }
  SetAdOverrides({});
  EXPECT_EQ(CurrentServicesConfig().rewarded.fill, 1.0);
}

TEST(Attribution, StartsOnceAndNeverLogsTheKeyInFull) {
  sftest::GameHarness h;
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  h.Step();
  const ServicesConfig& c = CurrentServicesConfig();
  AttributionService& a = AttributionService::Instance();
  EXPECT_TRUE(a.started());
  EXPECT_EQ(a.callbackReceiver(), c.callbackReceiver);
  EXPECT_EQ(a.appId(), c.appPackage);
  // The scene has started the service already; this second call with the same key must not count
  // as another start.
  a.initSDK(c.attributionDevKey, c.callbackReceiver);
  EXPECT_EQ(a.starts(), 1);
  EXPECT_TRUE(h.Logged("attribution: started with key " + c.attributionDevKey.substr(0, 4) + "…"));
  for (const std::string& line : h.log()) EXPECT_EQ(line.find(c.attributionDevKey), std::string::npos) << line;
}

// A cut line makes json::parse throw, so reading a file back is itself the check that rotation
// split nothing. A file that does not open gives an empty list.
std::vector<json> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<json> out;
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(Analytics, AppendsJsonLinesAndRotatesWithoutSplittingALine) {
  std::string dir = (std::filesystem::temp_directory_path() / "sf_analytics_XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so dir holds the real directory name from here
  // on.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string launch;
  {
    AnalyticsService a(dir, 1024);
    launch = a.launchId();
    // Odd numbers record the rewarded token, so each token comes 20 times and number 39 ends the
    // run with r3wd9a. Forty lines, each with a 24-character time and a token, exceed 1024 bytes,
    // so at least one rotation happens.
    for (int i = 0; i < 40; ++i) a.Record(i % 2 ? "r3wd9a" : "i4nt7s");
    a.Flush();
    EXPECT_EQ(a.counts().at("r3wd9a"), 20);
    EXPECT_EQ(a.counts().at("i4nt7s"), 20);
  }
  const auto current = Lines(dir + "/analytics.jsonl");
  const auto older = Lines(dir + "/analytics.1.jsonl");
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(older.empty());
  for (const char* f : {"/analytics.jsonl", "/analytics.1.jsonl"})
    EXPECT_LE(std::filesystem::file_size(dir + f), 1024u) << f;
  for (const auto* file : {&older, &current})
    for (const json& l : *file) {
      EXPECT_EQ(l["launch"], launch);
      EXPECT_TRUE(l["token"] == "r3wd9a" || l["token"] == "i4nt7s");
      EXPECT_EQ(l["time"].get<std::string>().size(), 24u) << l;  // 2027-01-02T08:00:00.123Z
    }
  EXPECT_EQ(current.back()["token"], "r3wd9a") << "the last event is the last line";

  // A later launch appends, under its own id.
  {
    AnalyticsService b(dir, 1024);
    EXPECT_NE(b.launchId(), launch);
    b.Record("i4nt7s");
  }
  const auto after = Lines(dir + "/analytics.jsonl");
  // Exactly one more line: the second launch kept what the first had written and added its own
  // event.
  EXPECT_EQ(after.size(), current.size() + 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
